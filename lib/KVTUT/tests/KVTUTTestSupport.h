#pragma once
// What the tutorial's unit tests share: the fixture lessons, a copy of them in a folder of the
// test's own, and readers of the formatted documents the lessons become.

#include "KVFO_Document.h"
#include "KV_String.h"
#include "tests/KVTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvtut_test {

// The fixture "Tutorial" folder: two good lessons, one that fails the report DTD, a sample file.
std::filesystem::path FixtureTutorialFolder();
// A fixture lesson's file name as the programs take it.
std::string FixtureLesson(const std::string &name);

// The ids of the formatted blocks of a document, in document order.
std::vector<std::string> BlockGroupIds(const KVFO_Document &document);
// The document's text, white space collapsed.
std::string DocumentText(const KVFO_Document &document);

} // namespace kvtut_test
