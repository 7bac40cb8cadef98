#pragma once
// Helpers of the operation chunk tests: the messages a chunk's check gives, the value of a text
// symbol, and the byte-for-byte round trip of a case through the XML document and the binary
// stream of the case file.

#include "Dravik_Case.h"
#include "Dravik_SymbolInfo.h"

#include "KV_Point.h"
#include "KV_String.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace OperationsTest {
std::string Text(const KV_String &s);

// "E: " or "W: " and the text of every message the case's check of the chunk gives, in order.
std::vector<std::string> Messages(const Dravik_Chunk &chunk);
// The chunks checked into one generator, so that equal texts merge: each message followed by " x"
// and the number of chunks it lists.
std::vector<std::string> MergedMessages(std::initializer_list<const Dravik_Chunk *> chunks);

// The symbol's value; fails the test when the chunk does not answer it.
std::string Symbol(const Dravik_Chunk &chunk, const char *symbol, bool units);
// Whether the chunk answers the symbol at all.
bool Answers(const Dravik_Chunk &chunk, const char *symbol);

// A symbol record as "symbol|description|column heading|units|flags".
std::string Record(const Dravik_SymbolInfo &symbol);

// Stores the case, loads it back, and checks that what the loaded case stores is the same text
// in XML and the same bytes in binary, with all three checksums of the case equal. Answers the
// case loaded from XML. Where xmllint is installed, the document must also validate against the
// registry's DTD.
void ExpectRoundTripByteForByte(Dravik_Case &built, Dravik_Case &loaded);

// Draws the lines (plane coordinates, scaled to fit) black on white into
// build-asan/demo/<name>.png, for a person to look at.
void WriteLinesPNG(const std::string &name, const std::vector<std::vector<KV_Point<double>>> &lines);

// Sets the case's short and long distances to metres.
void UseMetres(Dravik_Case &aCase);
} // namespace OperationsTest
