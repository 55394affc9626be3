#pragma once

#include <zlib.h>

#include <string>
#include <string_view>
#include <vector>

// Crafted SVG pictures that name a file of the machine in every way the SVG reader
// would follow, each dressed so that a quick look would not take it for SVG.
namespace hostile {

inline std::string gzipped(std::string_view text)
{
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A `side` × `side` picture whose only content is an <image> of `file`.
inline std::string svgShowing(const std::string& file, int side)
{
  const std::string size = std::to_string(side);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width=")" + size +
         R"(" height=")" + size + R"("><image width=")" + size + R"(" height=")" + size + R"(" xlink:href=")" + file +
         R"("/></svg>)";
}

struct Dressed {
  const char* how;
  std::string bytes;
};

inline std::vector<Dressed> picturesShowing(const std::string& file, int side)
{
  const std::string plain = svgShowing(file, side);
  const std::string comment = "<!--" + std::string(1100, 'x') + "-->\n";
  const std::string attlist = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ATTLIST image xlink:href CDATA ")" + file +
                              R"(">]><svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                              R"(width=")" + std::to_string(side) + R"(" height=")" + std::to_string(side) +
                              R"("><image width="100%" height="100%"/></svg>)";
  return {
      {"gzipped (svgz)", gzipped(plain)},
      {"behind a long comment", comment + plain},
      {"gzipped behind a long comment", gzipped(comment + plain)},
      {"with an attribute default in its document type", attlist},
  };
}

} // namespace hostile
