#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A PDF written by hand for tests and benchmarks: pages of Helvetica text, a nested
// outline and page labels, so that what the reader takes from a PDF can be checked.
struct TestPdf {
  struct OutlineEntry {
    std::string title;
    int page = 0;
    std::vector<OutlineEntry> children;
  };

  std::vector<std::vector<std::string>> pages; // each page's lines of text
  std::vector<OutlineEntry> outline;
  // The entries of the /PageLabels number tree ("0 << /S /r >> 2 << /S /D >>"); "" for none.
  std::string pageLabels;

  std::string bytes() const
  {
    std::map<int, std::string> objects;
    const int pageCount = static_cast<int>(pages.size());
    const auto pageObject = [](int index) { return 4 + 2 * index; };
    int next = pageObject(pageCount);
    std::string kids;
    for (int i = 0; i < pageCount; ++i) {
      kids += std::to_string(pageObject(i)) + " 0 R ";
      objects[pageObject(i)] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 600] /Resources << /Font << /F1 3 0 R "
                               ">> >> /Contents " + std::to_string(pageObject(i) + 1) + " 0 R >>";
      std::string content = "BT /F1 14 Tf 40 550 Td 18 TL\n";
      for (const auto& line : pages[static_cast<std::size_t>(i)])
        content += "(" + escaped(line) + ") Tj T*\n";
      content += "ET\n";
      objects[pageObject(i) + 1] =
          "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream";
    }
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (!outline.empty()) {
      const int root = next++;
      const auto [first, last] = writeOutline(outline, root, next, objects, pageObject);
      objects[root] = "<< /Type /Outlines /First " + std::to_string(first) + " 0 R /Last " + std::to_string(last) +
                      " 0 R /Count " + std::to_string(outline.size()) + " >>";
      catalog += " /Outlines " + std::to_string(root) + " 0 R";
    }
    if (!pageLabels.empty())
      catalog += " /PageLabels << /Nums [" + pageLabels + "] >>";
    objects[1] = catalog + " >>";

    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets(static_cast<std::size_t>(next), 0);
    for (const auto& [number, body] : objects) {
      offsets[static_cast<std::size_t>(number)] = out.size();
      out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const auto xref = out.size();
    out += "xref\n0 " + std::to_string(next) + "\n0000000000 65535 f \n";
    for (int number = 1; number < next; ++number) {
      char entry[32];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[static_cast<std::size_t>(number)]);
      out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(next) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
  }

  void write(const std::filesystem::path& file) const { std::ofstream(file, std::ios::binary) << bytes(); }

private:
  static std::string escaped(const std::string& text)
  {
    std::string out;
    for (const char c : text) {
      if (c == '(' || c == ')' || c == '\\')
        out += '\\';
      out += c;
    }
    return out;
  }

  // Numbers the entries from `next` on; answers the first and last of this level.
  static std::pair<int, int> writeOutline(const std::vector<OutlineEntry>& entries, int parent, int& next,
                                          std::map<int, std::string>& objects,
                                          const std::function<int(int)>& pageObject)
  {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < entries.size(); ++i)
      numbers.push_back(next++);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& entry = entries[i];
      std::string body = "<< /Title (" + escaped(entry.title) + ") /Parent " + std::to_string(parent) +
                         " 0 R /Dest [" + std::to_string(pageObject(entry.page)) + " 0 R /XYZ null null null]";
      if (i > 0)
        body += " /Prev " + std::to_string(numbers[i - 1]) + " 0 R";
      if (i + 1 < entries.size())
        body += " /Next " + std::to_string(numbers[i + 1]) + " 0 R";
      if (!entry.children.empty()) {
        const auto [first, last] = writeOutline(entry.children, numbers[i], next, objects, pageObject);
        body += " /First " + std::to_string(first) + " 0 R /Last " + std::to_string(last) + " 0 R /Count " +
                std::to_string(entry.children.size());
      }
      objects[numbers[i]] = body + " >>";
    }
    return {numbers.front(), numbers.back()};
  }
};
