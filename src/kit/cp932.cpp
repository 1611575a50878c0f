#include "kit/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace kit {
namespace {

// One iconv descriptor for the process; the game is single-threaded and so are the tools.
class Converter {
 public:
  Converter() : cd_(iconv_open("UTF-8", "CP932")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) std::fputs("kit: iconv has no CP932\n", stderr);
  }
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string Convert(std::string_view in) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size() * 3 / 2 + 4);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst);
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a lone lead byte at the end): replace one byte and go on.
      out.append(kReplacement);
      ++src;
      --srcLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  static Converter converter;
  if (!converter.ok()) {
    std::string ascii;
    for (char c : cp932) ascii += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
    return ascii;
  }
  return converter.Convert(cp932);
}

}  // namespace kit
