#pragma once
// Helpers of the case model's tests: failed assertions throw, so a test sees them; a case is
// stored into and loaded from a registry folder the way the case file does it (a folder per
// chunk with its "Name", and "Id" for multiple-instance types, loaded in registry order and
// completed by the required chunks).

#include "Dravik_Case.h"

#include "KVCG_Line.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <initializer_list>
#include <string>
#include <vector>

class Dravik_Chunk_Group;

void StoreCase(Dravik_Case &aCase, KV_RegistryFolder &folder);
void LoadCase(const KV_RegistryFolder &folder, Dravik_Case &aCase);

// The instance names of the case's chunks of the type, in the case's sorted order.
std::vector<std::string> ChunkNames(Dravik_Case &aCase, const KV_UID &typeId);

// Every point of every part of the line, in order.
std::vector<KV_Point<double>> LinePoints(const KVCG_Line &line);

// The number of single-instance types registered, each of which a new case holds once.
int NumSingleInstanceTypes();

struct ProgramResult {
    int ExitCode = -1;
    std::string Output;
};
// Runs the program with the arguments (no shell) and collects its standard output.
ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &arguments);

// Sets the assertion action for the scope's life.
class AssertActionScope {
public:
    explicit AssertActionScope(KV_BadAssertActionType action);
    ~AssertActionScope();

private:
    KV_BadAssertActionType Previous;
};

// The document type UID the tests' case documents carry.
extern const KV_UID TestCaseFileType;
// The stored case as the case file's XML document and as the binary registry stream.
KV_String CaseFileXmlText(const KV_RegistryFolder &folder);
KV_String CaseFileBinaryBytes(const KV_RegistryFolder &folder);
// The three checksums of the cases agree.
void ExpectSameChecksums(Dravik_Case &a, Dravik_Case &b);

// One damaged copy of a fixture, as the fixture generators list them in "changes.txt": a line of
// "name|line|column|message" giving where the reader must stop and what it must say.
struct DamagedFileChange {
    std::string Name;
    int Line = 0;
    int Column = 0;
    std::string Message;
};
std::vector<DamagedFileChange> ReadDamagedFileChanges(const std::string &changesFile);

// A group named name in the case with the items named, each with an id of its own, applicable to
// the chunk types given (none: the group applies to nothing yet).
Dravik_Chunk_Group *AddGroup(Dravik_Case &aCase, const char *name, std::initializer_list<const char *> items,
                             std::initializer_list<KV_UID> applicableTypes = {});
