// Pictures decoded by the Windows imaging component and resampled by our own filter.
#include "imaging/picture.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincodec.h>

#include <cstdio>

#include "imaging/declared_size.h"
#include "imaging/picture_file.h"
#include "imaging/picture_limits.h"
#include "imaging/resample.h"

namespace tv::imaging {

struct Picture::Impl {
  Rgba pixels;  // never changed after decoding
  bool whole = true;
};

namespace {

// A COM pointer released with its scope.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T** put() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// COM for the calling thread, which may be any: the GUI thread or a worker. A thread
// that already chose the other apartment model keeps it, and works as well.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

std::string hresult_text(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
  return code;
}

void check(HRESULT result, const char* step, const std::string& shown_path) {
  if (FAILED(result))
    throw PictureError("cannot decode picture '" + shown_path + "': " + step + " failed (" +
                       hresult_text(result) + ")");
}

struct Decoded {
  Rgba pixels;
  bool whole = true;  // at the file's own size
};

Decoded decode(const std::string& bytes, const std::string& shown_path, DrawSize largest) {
  // Before the component opens it: it may decode the whole picture there.
  if (const auto declared = declared_picture_size(bytes))
    check_picture_limits(declared->width, declared->height, shown_path);
  ComScope com;
  Com<IWICImagingFactory> factory;
  check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put())),
        "the imaging component", shown_path);
  // From memory: the component never opens the path itself.
  Com<IWICStream> stream;
  check(factory->CreateStream(stream.put()), "CreateStream", shown_path);
  check(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                     static_cast<DWORD>(bytes.size())),
        "InitializeFromMemory", shown_path);
  Com<IWICBitmapDecoder> decoder;
  check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                         decoder.put()),
        "CreateDecoderFromStream", shown_path);
  UINT frames = 0;
  check(decoder->GetFrameCount(&frames), "GetFrameCount", shown_path);
  if (frames == 0)
    throw PictureError("cannot decode picture '" + shown_path + "': no picture in file");

  // An icon carries several sizes: the largest is taken. Other formats give their
  // first frame.
  GUID container{};
  decoder->GetContainerFormat(&container);
  UINT chosen = 0;
  if (container == GUID_ContainerFormatIco) {
    unsigned long long best = 0;
    for (UINT i = 0; i < frames; ++i) {
      Com<IWICBitmapFrameDecode> frame;
      UINT w = 0, h = 0;
      if (FAILED(decoder->GetFrame(i, frame.put())) || FAILED(frame->GetSize(&w, &h))) continue;
      if (1ull * w * h > best) {
        best = 1ull * w * h;
        chosen = i;
      }
    }
  }
  Com<IWICBitmapFrameDecode> frame;
  check(decoder->GetFrame(chosen, frame.put()), "GetFrame", shown_path);
  UINT frame_width = 0, frame_height = 0;
  check(frame->GetSize(&frame_width, &frame_height), "GetSize", shown_path);
  if (frame_width == 0 || frame_height == 0)
    throw PictureError("cannot decode picture '" + shown_path + "': no picture size");

  // A JPEG is decoded scaled down, by as much as still covers `largest`, as the other
  // build's decoder does; every other format at its own size. The limits hold for
  // what is decoded, and are checked before a single pixel is.
  unsigned denominator = 1;
  if (container == GUID_ContainerFormatJpeg)
    denominator = scaled_decode_denominator(frame_width, frame_height, largest);
  const UINT width = (frame_width + denominator - 1) / denominator;
  const UINT height = (frame_height + denominator - 1) / denominator;
  check_picture_limits(width, height, shown_path);
  IWICBitmapSource* source = frame.get();
  Com<IWICBitmapScaler> scaler;
  if (denominator > 1) {
    // The component's JPEG decoder scales in its transform as it decodes: the full
    // picture is never held.
    check(factory->CreateBitmapScaler(scaler.put()), "CreateBitmapScaler", shown_path);
    check(scaler->Initialize(frame.get(), width, height, WICBitmapInterpolationModeFant),
          "the scaled decode", shown_path);
    source = scaler.get();
  }
  Com<IWICFormatConverter> converter;
  check(factory->CreateFormatConverter(converter.put()), "CreateFormatConverter", shown_path);
  check(converter->Initialize(source, GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom),
        "the conversion to RGBA", shown_path);
  Decoded out;
  out.whole = denominator == 1;
  out.pixels.width = static_cast<int>(width);
  out.pixels.height = static_cast<int>(height);
  out.pixels.data.resize(static_cast<std::size_t>(width) * height * 4);
  // A cut-off file fails here, when the pixels are read, not when the header is.
  check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.pixels.data.size()),
                              out.pixels.data.data()),
        "reading the pixels", shown_path);
  return out;
}

}  // namespace

int Picture::width() const { return impl_->pixels.width; }
int Picture::height() const { return impl_->pixels.height; }
bool Picture::whole() const { return impl_->whole; }

Rgba Picture::pixels() const { return impl_->pixels; }

Rgba Picture::resampled(int width, int height, Filter filter) const {
  return resample(impl_->pixels, width, height, filter);
}

Picture open_picture(const std::string& path) { return open_picture(path, DrawSize{}); }

Picture open_picture(const std::string& path, DrawSize largest) {
  Decoded decoded = decode(read_picture_file(path).bytes, path, largest);
  Picture::Impl impl{std::move(decoded.pixels), decoded.whole};
  // What is kept is reduced as on the other builds, so a photograph far larger than
  // the screen costs its decode only once.
  if (largest.bounded() && !fits_twice(impl.pixels.width, impl.pixels.height, largest)) {
    const DrawSize kept = covering_size(impl.pixels.width, impl.pixels.height, largest);
    impl.pixels = resample(impl.pixels, kept.width, kept.height, Filter::lanczos);
    impl.whole = false;
  }
  return Picture(std::make_shared<const Picture::Impl>(std::move(impl)));
}

// The imaging component keeps no files of its own.
void remove_picture_library_files() {}

}  // namespace tv::imaging
