#pragma once

#include "platform/lexivane/TestEpub.h"

#include <filesystem>
#include <string>
#include <vector>

// EPUB files for the viewer's tests, made in code: a package over chapters a test
// describes, with pictures and the faults real books have.
struct ViewerEpub {
  struct Chapter {
    std::string id;
    std::string body; // markup inside <body>
    std::string mediaType = "application/xhtml+xml";
    bool raw = false; // body is the whole document as it stands
  };

  std::string title = "Tides and Shores";
  std::string version = "3.0";
  std::vector<Chapter> chapters;
  std::vector<ZipEntry> extra; // more entries (pictures)
  std::vector<std::string> extraManifest;
  bool navigation = true;
  bool ncx = false; // an EPUB 2 table of contents (toc.ncx)
  bool prePaginated = false;

  static std::string paragraphs(int count, const std::string& seed = "tide")
  {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += "<p>Paragraph " + std::to_string(i + 1) + " of the " + seed +
              ": the water climbs the shore twice a day and leaves pools among the rocks, where "
              "anemones open, crabs hide under weed and small fish wait for the sea to return.</p>";
    return text;
  }

  // A book of `count` chapters, each a heading and `paragraphsEach` paragraphs.
  static ViewerEpub withChapters(int count, int paragraphsEach)
  {
    ViewerEpub epub;
    for (int i = 1; i <= count; ++i)
      epub.chapters.push_back({"ch" + std::to_string(i), "<h1>Chapter " + std::to_string(i) + "</h1>" +
                                                               paragraphs(paragraphsEach + (i % 3) * 7, "chapter " + std::to_string(i))});
    return epub;
  }

  std::string document(const Chapter& chapter) const
  {
    if (chapter.raw)
      return chapter.body;
    return R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"><head><title>)" +
           chapter.id + "</title></head><body>" + chapter.body + "</body></html>";
  }

  std::string package() const
  {
    std::string manifest;
    std::string spine;
    for (const auto& chapter : chapters) {
      manifest += R"(<item id=")" + chapter.id + R"(" href="text/)" + chapter.id + R"(.xhtml" media-type=")" +
                  chapter.mediaType + R"("/>)";
      spine += R"(<itemref idref=")" + chapter.id + R"("/>)";
    }
    if (navigation)
      manifest += R"(<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>)";
    if (ncx)
      manifest += R"(<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>)";
    for (const auto& item : extraManifest)
      manifest += item;
    return R"(<?xml version="1.0" encoding="UTF-8"?><package xmlns="http://www.idpf.org/2007/opf" version=")" + version +
           R"(" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">urn:test:viewer</dc:identifier><dc:title>)" +
           title + R"(</dc:title><dc:language>en</dc:language><meta property="dcterms:modified">2024-01-01T00:00:00Z</meta>)" +
           (prePaginated ? R"(<meta property="rendition:layout">pre-paginated</meta>)" : "") +
           "</metadata><manifest>" + manifest + "</manifest><spine" + (ncx ? R"( toc="ncx")" : "") + ">" + spine +
           "</spine></package>";
  }

  std::string nav() const
  {
    std::string items;
    for (const auto& chapter : chapters)
      items += R"(<li><a href="text/)" + chapter.id + R"(.xhtml">)" + chapter.id + "</a></li>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Contents</title></head><body><nav epub:type="toc"><ol>)" +
           items + "</ol></nav></body></html>";
  }

  std::string tocNcx() const
  {
    std::string points;
    int order = 0;
    for (const auto& chapter : chapters) {
      ++order;
      points += R"(<navPoint id="p)" + std::to_string(order) + R"(" playOrder=")" + std::to_string(order) +
                R"("><navLabel><text>)" + chapter.id + R"(</text></navLabel><content src="text/)" + chapter.id +
                R"(.xhtml"/></navPoint>)";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?><ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><head><meta name="dtb:uid" content="urn:test:viewer"/></head><docTitle><text>)" +
           title + "</text></docTitle><navMap>" + points + "</navMap></ncx>";
  }

  void write(const std::filesystem::path& file) const
  {
    std::vector<ZipEntry> entries = {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>)"},
        {"OEBPS/content.opf", package()}};
    if (navigation)
      entries.push_back({"OEBPS/nav.xhtml", nav()});
    if (ncx)
      entries.push_back({"OEBPS/toc.ncx", tocNcx()});
    for (const auto& chapter : chapters)
      entries.push_back({"OEBPS/text/" + chapter.id + ".xhtml", document(chapter)});
    for (const auto& entry : extra)
      entries.push_back(entry);
    writeZip(file, entries);
  }
};
