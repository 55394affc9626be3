#include "support/lexivane/MockBookReader.h"

MockBookReader::MockBookReader() = default;
MockBookReader::~MockBookReader() = default;

template class testing::NiceMock<MockBookReader>;
