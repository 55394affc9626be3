#pragma once

#include <memory>

class NSFont;

// The shared fonts of every screen, made on first read and kept; later reads give the
// same object. The Helvetica italics are none on a system without that family.

std::shared_ptr<NSFont> systemFont8();

std::shared_ptr<NSFont> systemFont10();

std::shared_ptr<NSFont> systemFont11();
std::shared_ptr<NSFont> systemFont11Medium();

std::shared_ptr<NSFont> systemFont12();
std::shared_ptr<NSFont> systemFont12Light();
std::shared_ptr<NSFont> systemFont12Medium();
std::shared_ptr<NSFont> boldSystemFont12();

std::shared_ptr<NSFont> systemFont13();
std::shared_ptr<NSFont> systemFont13Light();
std::shared_ptr<NSFont> helveticaItalic13();
std::shared_ptr<NSFont> helveticaBoldItalic13();
std::shared_ptr<NSFont> systemFont13Medium();
std::shared_ptr<NSFont> systemFont13Semibold();
std::shared_ptr<NSFont> boldSystemFont13();

std::shared_ptr<NSFont> systemFont14();
std::shared_ptr<NSFont> systemFont14Medium();
std::shared_ptr<NSFont> boldSystemFont14();

std::shared_ptr<NSFont> systemFont15();
std::shared_ptr<NSFont> systemFont15Light();
std::shared_ptr<NSFont> systemFont15Medium();
std::shared_ptr<NSFont> systemFont15Semibold();

std::shared_ptr<NSFont> systemFont16();
std::shared_ptr<NSFont> systemFont16Light();
std::shared_ptr<NSFont> helveticaItalic16();
std::shared_ptr<NSFont> systemFont16Medium();
std::shared_ptr<NSFont> boldSystemFont16();

std::shared_ptr<NSFont> systemFont17();
std::shared_ptr<NSFont> systemFont17Light();
std::shared_ptr<NSFont> systemFont17Semibold();
std::shared_ptr<NSFont> systemFont17Bold();

std::shared_ptr<NSFont> systemFont18();
std::shared_ptr<NSFont> systemFont18Semibold();

std::shared_ptr<NSFont> systemFont20();
std::shared_ptr<NSFont> boldSystemFont20();

std::shared_ptr<NSFont> systemFont22();
std::shared_ptr<NSFont> systemFont22Light();
std::shared_ptr<NSFont> systemFont22Semibold();

std::shared_ptr<NSFont> systemFont24();
std::shared_ptr<NSFont> systemFont24Semibold();
std::shared_ptr<NSFont> boldSystemFont24();

std::shared_ptr<NSFont> boldSystemFont26();

std::shared_ptr<NSFont> systemFont30();
std::shared_ptr<NSFont> systemFont30Medium();

std::shared_ptr<NSFont> systemFont32();

std::shared_ptr<NSFont> boldSystemFont36();
