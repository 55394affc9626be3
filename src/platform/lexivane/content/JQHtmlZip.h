#pragma once

// An HTML zip package. Nothing reads one here, so it holds nothing.
class JQHtmlZip {};
