#include "NavBarFixture.h"

std::filesystem::path labelledDemoBook() { return LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub"; }

std::filesystem::path unlabelledDemoBook() { return LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000040.epub"; }
