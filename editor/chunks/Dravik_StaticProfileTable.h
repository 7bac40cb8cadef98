#pragma once
// The segment table of a static profile for reports: one row per run-up step, with the columns
// that the class of the profile's aircraft uses, written as document markup into a stream.

class Dravik_Chunk_StaticProfile;
class KVFO_DocumentStream;

// Writes the inline table, header row included even without segments, with no line end after
// its closing tag. Every text from the case is escaped.
void Dravik_CreateStaticProfileTable(KVFO_DocumentStream &stream, const Dravik_Chunk_StaticProfile *profile);
