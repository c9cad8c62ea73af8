// The copy's error log: its line ends, its encoding and its all-or-nothing write; on
// Windows in the ANSI code page, which is Big5 (950) under the tests' Wine prefix.
#include "catalogue/logic/cache_log.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "unit/catalogue/cache_trees.h"

namespace tv::catalogue {
namespace {

namespace fs = std::filesystem;

using test::kBig5;
using test::kLatin1;
using ::testing::HasSubstr;

TEST(CacheLogText, LineEndsBecomeCrLf) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : std::vector<Case>{{"", ""},
                                         {"a\n", "a\r\n"},
                                         {"a\nb\n", "a\r\nb\r\n"},
                                         {"\n\n", "\r\n\r\n"},
                                         {"no end", "no end"}}) {
    EXPECT_EQ(with_crlf(c.in), c.out) << c.in;
  }
}

TEST(CacheLogText, EncodedAsTheEncodingHoldsIt) {
  struct Case {
    std::string text;
    std::string encoding;
    std::string bytes;
  };
  for (const Case& c : std::vector<Case>{
           {"無法移動檔案 /b/書.txt\r\n", "UTF-8", "無法移動檔案 /b/書.txt\r\n"},
           {"無法移動檔案", kBig5, "\xb5\x4c\xaa\x6b\xb2\xbe\xb0\xca\xc0\xc9\xae\xd7"},
           {"caf\xc3\xa9", kLatin1, "caf\xe9"},
           {"", kLatin1, ""},
#ifdef _WIN32
           {"無法移動檔案", "CP950", "\xb5\x4c\xaa\x6b\xb2\xbe\xb0\xca\xc0\xc9\xae\xd7"},
           {"無法移動檔案", "cp65001", "無法移動檔案"},
#endif
       }) {
    SCOPED_TRACE(c.encoding);
    EXPECT_EQ(encode_text(c.text, c.encoding), c.bytes);
  }
}

TEST(CacheLogText, AnythingTheEncodingCannotHoldIsRefusedByName) {
  struct Case {
    std::string text;
    std::string encoding;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"ab無", kLatin1,
            "'" + std::string(kLatin1) + "' codec can't encode character '無' in position 2"},
           {"無法 C:\\b\\한글.txt", kBig5,
            "'" + std::string(kBig5) + "' codec can't encode character '한' in position 8"},
           // A file name that is no UTF-8 is no text in any encoding.
           {"無法 /b/\xff.txt", "UTF-8", "'UTF-8' codec can't encode byte 0xff in position 6"},
           {"x\xe7\x84", kBig5,
            "'" + std::string(kBig5) + "' codec can't encode byte 0xe7 in position 1"},
           {"x", "NO-SUCH-ENCODING", "unknown encoding: 'NO-SUCH-ENCODING'"},
           {"x", "cp99999", "unknown encoding: 'cp99999'"},
           {"x", "cp", "unknown encoding: 'cp'"},
       }) {
    SCOPED_TRACE(c.text);
    try {
      encode_text(c.text, c.encoding);
      ADD_FAILURE() << "encoded";
    } catch (const EncodingError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

#ifdef _WIN32

TEST(CacheLogText, TheSystemEncodingIsTheAnsiCodePage) {
  EXPECT_EQ(system_text_encoding(), "cp" + std::to_string(::GetACP()));
}

#else

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CacheLogText, TheSystemEncodingIsTheLocalesWithTheBareCLocaleAsUtf8) {
  {
    const ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(system_text_encoding(), "UTF-8");
  }
  {
    const ScopedEnv all("LC_ALL", "C.UTF-8");
    EXPECT_EQ(system_text_encoding(), "UTF-8");
  }
}

#endif  // _WIN32

class CacheLogFile : public ::testing::Test {
 protected:
  fs::path log_file() const { return folder_ / "logs" / "error.txt"; }
  test::TempFolder folder_;
};

TEST_F(CacheLogFile, IsWrittenWithItsFolderAndReplacedWhole) {
  write_error_log(log_file(), "無法移動檔案 /a 錯誤: x\n無法移動檔案 /b 錯誤: y\n", "UTF-8");
  EXPECT_EQ(test::read_bytes(log_file()), "無法移動檔案 /a 錯誤: x\r\n無法移動檔案 /b 錯誤: y\r\n");
  write_error_log(log_file(), "無法移動檔案 /c 錯誤: z\n", "UTF-8");
  EXPECT_EQ(test::read_bytes(log_file()), "無法移動檔案 /c 錯誤: z\r\n");
  // In Big5, the system's own encoding under Windows in Traditional Chinese.
  write_error_log(log_file(), "無法移動檔案 C:\\書\n", kBig5);
  EXPECT_EQ(test::read_bytes(log_file()),
            "\xb5\x4c\xaa\x6b\xb2\xbe\xb0\xca\xc0\xc9\xae\xd7 C:\\\xae\xd1\r\n");
}

TEST_F(CacheLogFile, AFailureLeavesTheEarlierLogAsItWas) {
  write_error_log(log_file(), "earlier\n", "UTF-8");
  EXPECT_THROW(write_error_log(log_file(), "無法移動檔案 /a\n", kLatin1), EncodingError);
  EXPECT_EQ(test::read_bytes(log_file()), "earlier\r\n");

  // A text the encoding cannot hold, with no folder yet: the folder is made all the
  // same, and no log is. Big5 holds all of it but the 한글.
  for (const char* encoding : {kLatin1, kBig5}) {
    SCOPED_TRACE(encoding);
    const fs::path fresh = folder_ / encoding / "logs" / "error.txt";
    EXPECT_THROW(write_error_log(fresh, "無法移動檔案 C:\\한글.txt\n", encoding), EncodingError);
    EXPECT_TRUE(fs::is_directory(fresh.parent_path()));
    EXPECT_FALSE(fs::exists(fresh));
  }

  // "logs" taken by a file: the folder cannot be made.
  const fs::path blocked = folder_ / "other" / "logs";
  test::put_file(blocked, "a file");
  try {
    write_error_log(blocked / "error.txt", "x\n", "UTF-8");
    ADD_FAILURE() << "written";
  } catch (const IoError& e) {
    EXPECT_THAT(e.what(), HasSubstr(blocked.string()));
  }
}

}  // namespace
}  // namespace tv::catalogue
