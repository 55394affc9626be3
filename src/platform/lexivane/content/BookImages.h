#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JQImage;
class ZipContainer;
struct BookText;

// The pictures a book serves: the images its manifest lists, and its inline SVG
// pictures under the synthetic paths the chapters hand out. Nothing else: a path that
// names neither is refused, so a caller cannot reach other entries of the container or
// anything outside it. Runs on any thread (one container per thread).
namespace BookImages {

// Whether the path has the form of an inline SVG picture's (inline-svg/<spine>/<n>.svg).
bool isInlineSvgPath(const std::string& path);

// The picture's bytes. `manifest` is the sorted list of the book's manifest paths (read
// when empty); `text` is needed for inline SVG pictures only. Throws LexivaneError
// invalidArgument for a path the book does not serve, taskFailed (content) when the
// container cannot give the entry.
std::vector<std::uint8_t> bytes(ZipContainer& container, std::vector<std::string>& manifest, const BookText* text,
                                const std::string& path, const std::string& bookId);

// The picture decoded (see JQImage::decode); none for bytes that are no picture.
std::shared_ptr<JQImage> load(ZipContainer& container, std::vector<std::string>& manifest, const BookText* text,
                              const std::string& path, const std::string& bookId, std::int32_t longSide);

} // namespace BookImages
