#include "platform/lexivane/content/ZipContainer.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>

namespace {

std::string problemWithName(const std::string& name)
{
  if (name.empty())
    return "an entry has no name";
  if (name.front() == '/')
    return "the entry \"" + name + "\" has an absolute name";
  if (name.find('\\') != std::string::npos)
    return "the entry \"" + name + "\" has a backslash in its name";
  std::size_t start = 0;
  while (start <= name.size()) {
    const auto slash = std::min(name.find('/', start), name.size());
    if (name.compare(start, slash - start, "..") == 0)
      return "the entry \"" + name + "\" leaves the container";
    start = slash + 1;
  }
  return "";
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
    return false;
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

} // namespace

struct ZipContainer::Impl {
  zip_t* archive = nullptr;
  std::vector<std::string> names;
  std::map<std::string, zip_uint64_t, std::less<>> indexes;
  // What each entry has inflated to, and their sum: an entry read again adds nothing,
  // so a book read for hours is the same size as one read once.
  std::vector<std::uint64_t> inflatedSizes;
  std::uint64_t inflated = 0;

  ~Impl()
  {
    if (archive)
      zip_discard(archive);
  }
};

ZipContainer::ZipContainer(const std::string& file) : impl_(std::make_unique<Impl>())
{
  int code = 0;
  impl_->archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
  if (!impl_->archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw Damaged("the file is not a readable ZIP container (" + reason + ")", "not a ZIP");
  }
  const auto count = zip_get_num_entries(impl_->archive, 0);
  if (count < 0 || count > maxEntries)
    throw Damaged("the container holds more than " + std::to_string(maxEntries) + " entries", "too many entries");
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(impl_->archive, index, ZIP_FL_ENC_GUESS);
    std::string name = raw ? raw : "";
    if (const auto problem = problemWithName(name); !problem.empty())
      throw Damaged(problem, "an entry outside the book");
    if (isSymbolicLink(impl_->archive, index))
      throw Damaged("the entry \"" + name + "\" is a symbolic link", "an entry outside the book");
    impl_->indexes.emplace(name, index);
    impl_->names.push_back(std::move(name));
  }
  impl_->inflatedSizes.assign(impl_->names.size(), 0);
}

ZipContainer::~ZipContainer() = default;

bool ZipContainer::contains(const std::string& name) const
{
  return impl_->indexes.contains(name);
}

const std::vector<std::string>& ZipContainer::names() const
{
  return impl_->names;
}

std::string ZipContainer::read(const std::string& name)
{
  const auto found = impl_->indexes.find(name);
  if (found == impl_->indexes.end())
    throw Damaged("the container has no entry \"" + name + "\"", "a missing entry");
  zip_file_t* entry = zip_fopen_index(impl_->archive, found->second, 0);
  if (!entry)
    throw Damaged("the entry \"" + name + "\" cannot be read (" + zip_strerror(impl_->archive) + ")", "a damaged entry");
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const auto got = zip_fread(entry, buffer, sizeof buffer);
    if (got < 0) {
      const std::string reason = zip_file_strerror(entry);
      zip_fclose(entry);
      throw Damaged("the entry \"" + name + "\" is damaged (" + reason + ")", "a damaged entry");
    }
    if (got == 0)
      break;
    const auto size = static_cast<std::uint64_t>(got);
    auto& counted = impl_->inflatedSizes[found->second];
    if (bytes.size() + size > counted) {
      impl_->inflated += bytes.size() + size - counted;
      counted = bytes.size() + size;
    }
    if (bytes.size() + size > maxEntrySize || impl_->inflated > maxTotalSize) {
      zip_fclose(entry);
      if (bytes.size() + size > maxEntrySize)
        throw Damaged("the entry \"" + name + "\" inflates past 64 MiB", "entry too large");
      throw Damaged("the container inflates past 512 MiB", "book too large");
    }
    bytes.append(buffer, size);
  }
  if (zip_fclose(entry) != 0)
    throw Damaged("the entry \"" + name + "\" is damaged", "a damaged entry");
  return bytes;
}
