#include "platform/appkit/graphics/CGImage.h"

#include "platform/appkit/graphics/detail/CGImageData.h"

CGImage::CGImage(std::shared_ptr<const detail::CGImageData> data) : data_(std::move(data)) {}
CGImage::~CGImage() = default;

int CGImage::width() const { return data_->image.width(); }
int CGImage::height() const { return data_->image.height(); }
