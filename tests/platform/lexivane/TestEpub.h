#pragma once

#include "support/PngOf.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Small EPUB files written in the tests: a container with whatever entries a test
// gives, and a book made from a few settings.
struct ZipEntry {
  std::string name;
  std::string content;
  bool symlink = false;
};

inline void writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries)
{
  std::filesystem::remove(file);
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive)
    throw std::runtime_error("cannot create " + file.string());
  std::vector<std::unique_ptr<std::string>> buffers; // libzip reads them when the archive closes
  for (const auto& entry : entries) {
    auto* copy = buffers.emplace_back(std::make_unique<std::string>(entry.content)).get();
    zip_source_t* source = zip_source_buffer(archive, copy->data(), copy->size(), 0);
    const auto index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0)
      throw std::runtime_error("cannot add " + entry.name);
    if (entry.name == "mimetype")
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (entry.symlink)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       (0120777u) << 16);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1700000000, 0);
  }
  if (zip_close(archive) != 0)
    throw std::runtime_error("cannot write " + file.string());
}

inline std::string readFile(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string sha256Of(const std::string& bytes)
{
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

struct TestEpub {
  std::string title = "A Book of Tides";
  std::string titleFileAs; // "" for none
  std::vector<std::pair<std::string, std::string>> creators = {{"Ana Lima", "Lima, Ana"}};
  std::string language = "en";
  std::string publisher = "Shore Press";
  std::string date = "2020-03-04";
  std::string modified = "2024-01-15T00:00:00Z";
  std::string rights = "Copyright 2019 Shore Press";
  std::string identifier = "urn:isbn:9780000000999";
  bool accessibility = false;
  int pageList = 0;
  bool figure = false;
  bool cover = true;
  bool epub2 = false;
  int chapters = 2;
  std::string extraMetadata;
  std::string extraManifest;
  std::string chapterBody = "<p>The tide came in over the flat rocks.</p>";

  std::vector<ZipEntry> entries() const
  {
    std::vector<ZipEntry> list = {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"
         R"(<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>)"
         R"(</rootfiles></container>)"},
        {"OEBPS/content.opf", packageDocument()},
        {epub2 ? "OEBPS/toc.ncx" : "OEBPS/nav.xhtml", epub2 ? ncx() : navigation()},
        {"OEBPS/text/cover.xhtml", page("Cover", R"(<img src="../images/cover.png" alt="Cover"/>)")},
    };
    for (int i = 1; i <= chapters; ++i)
      list.push_back({"OEBPS/text/ch" + std::to_string(i) + ".xhtml", page("Chapter " + std::to_string(i), body(i))});
    if (cover)
      list.push_back({"OEBPS/images/cover.png", pngOf(120, 180)});
    list.push_back({"OEBPS/images/figure.png", pngOf(600, 300, Qt::darkRed)});
    return list;
  }

  void write(const std::filesystem::path& file) const { writeZip(file, entries()); }

private:
  std::string body(int chapter) const
  {
    std::string text = "<h1>Chapter " + std::to_string(chapter) + "</h1>" + chapterBody;
    if (figure && chapter == 1)
      text += R"(<figure><img src="../images/figure.png" alt="Tide chart"/><figcaption>Tides</figcaption></figure>)";
    return text;
  }

  static std::string page(const std::string& heading, const std::string& content)
  {
    return R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" )"
           R"(xmlns:epub="http://www.idpf.org/2007/ops"><head><title>)" +
           heading + "</title></head><body>" + content + "</body></html>";
  }

  std::string packageDocument() const
  {
    std::string metadata = R"(<dc:identifier id="bookid">)" + identifier + R"(</dc:identifier><dc:title id="title">)" +
                           title + "</dc:title>";
    if (!titleFileAs.empty())
      metadata += R"(<meta refines="#title" property="file-as">)" + titleFileAs + "</meta>";
    for (std::size_t i = 0; i < creators.size(); ++i) {
      const auto id = "creator" + std::to_string(i);
      if (epub2) {
        metadata += R"(<dc:creator opf:file-as=")" + creators[i].second + R"(">)" + creators[i].first + "</dc:creator>";
      } else {
        metadata += R"(<dc:creator id=")" + id + R"(">)" + creators[i].first + "</dc:creator>";
        if (!creators[i].second.empty())
          metadata += R"(<meta refines="#)" + id + R"(" property="file-as">)" + creators[i].second + "</meta>";
      }
    }
    metadata += "<dc:language>" + language + "</dc:language><dc:publisher>" + publisher + "</dc:publisher><dc:date>" +
                date + "</dc:date><dc:rights>" + rights + "</dc:rights>";
    if (!epub2)
      metadata += R"(<meta property="dcterms:modified">)" + modified + "</meta>";
    if (accessibility)
      metadata += R"(<meta property="schema:accessibilityFeature">alternativeText</meta>)";
    if (epub2 && cover)
      metadata += R"(<meta name="cover" content="cover-image"/>)";
    metadata += extraMetadata;
    std::string manifest = epub2 ? R"(<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>)"
                                 : R"(<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>)";
    manifest += R"(<item id="cover" href="text/cover.xhtml" media-type="application/xhtml+xml"/>)";
    std::string spine = R"(<itemref idref="cover" linear="no"/>)";
    for (int i = 1; i <= chapters; ++i) {
      const auto id = "ch" + std::to_string(i);
      manifest += R"(<item id=")" + id + R"(" href="text/)" + id + R"(.xhtml" media-type="application/xhtml+xml"/>)";
      spine += R"(<itemref idref=")" + id + R"("/>)";
    }
    if (cover)
      manifest += std::string(R"(<item id="cover-image" href="images/cover.png" media-type="image/png")") +
                  (epub2 ? "" : R"( properties="cover-image")") + "/>";
    manifest += R"(<item id="figure" href="images/figure.png" media-type="image/png"/>)" + extraManifest;
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><package xmlns="http://www.idpf.org/2007/opf" version=")") +
           (epub2 ? "2.0" : "3.0") +
           R"(" unique-identifier="bookid"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/" )"
           R"(xmlns:opf="http://www.idpf.org/2007/opf">)" +
           metadata + "</metadata><manifest>" + manifest + "</manifest><spine" + (epub2 ? R"( toc="ncx")" : "") +
           ">" + spine + R"(</spine><guide><reference type="cover" href="text/cover.xhtml" title="Cover"/></guide></package>)";
  }

  std::string navigation() const
  {
    std::string pages;
    for (int i = 1; i <= pageList; ++i)
      pages += R"(<li><a href="text/ch1.xhtml#p)" + std::to_string(i) + R"(">)" + std::to_string(i) + "</a></li>";
    std::string list = R"(<nav epub:type="toc"><ol><li><a href="text/ch1.xhtml">Chapter 1</a></li></ol></nav>)";
    if (pageList > 0)
      list += R"(<nav epub:type="page-list"><ol>)" + pages + "</ol></nav>";
    return page("Contents", list);
  }

  std::string ncx() const
  {
    std::string pages;
    for (int i = 1; i <= pageList; ++i)
      pages += R"(<pageTarget id="p)" + std::to_string(i) + R"(" type="normal" value=")" + std::to_string(i) +
               R"("><navLabel><text>)" + std::to_string(i) + R"(</text></navLabel><content src="text/ch1.xhtml"/></pageTarget>)";
    return R"(<?xml version="1.0"?><ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><navMap>)"
           R"(<navPoint id="n1" playOrder="1"><navLabel><text>Chapter 1</text></navLabel><content src="text/ch1.xhtml"/>)"
           R"(</navPoint></navMap>)" +
           (pageList > 0 ? "<pageList>" + pages + "</pageList>" : std::string()) + "</ncx>";
  }
};
