#pragma once
// What the image library's module offers the tool, in plain C: the module is loaded at
// run time (imaging/image_library.cpp), and nothing of the library's own headers or
// C++ types crosses into the tool.
#include <cstddef>

extern "C" {

// Decodes `size` bytes of the format `coder` (the library's name: "GIF", "BMP", ...),
// for drawing at `largest_width` x `largest_height` at most (0 x 0: no bound), which
// only scales a JPEG down while decoding. Gives a handle and the picture's size, or
// NULL with the reason in `error` (NUL-terminated, cut to `error_size`).
typedef void* (*TvMagickDecode)(const char* bytes, std::size_t size, const char* coder,
                                int largest_width, int largest_height, int* width, int* height,
                                int* whole, char* error, std::size_t error_size);
// Writes the decoded picture as 8-bit RGBA into `rgba`, width * height * 4 bytes;
// 0 on success, or the reason in `error`.
typedef int (*TvMagickExport)(void* picture, unsigned char* rgba, char* error,
                              std::size_t error_size);
typedef void (*TvMagickRelease)(void* picture);
// Whether this build of the library reads `coder` and its security policy allows it.
typedef int (*TvMagickReads)(const char* coder);
// The library's name of the format that the first bytes show, into `name`; 0 when it
// knows none.
typedef int (*TvMagickFormatOf)(const char* bytes, std::size_t size, char* name,
                                std::size_t name_size);
// Removes the temporary files the library made and still holds.
typedef void (*TvMagickRemoveFiles)();
}
