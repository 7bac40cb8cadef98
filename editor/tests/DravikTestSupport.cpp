/*
 * Moves cases between memory and registry folders, runs child programs, and supplies small
 * builders and readers that the tests share. StoreCase and LoadCase are a pair: they go through
 * the registered chunk types in the same way and must agree on the sequence key and on the "Name"
 * and "Id" entries. Linking this code in also switches failed assertions to throwing, through a
 * static object; AssertActionScope changes that for a while.
 */
#include "DravikTestSupport.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_RequiredChunks.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct ThrowingAssertions {
    ThrowingAssertions() { KV_SetBadAssertAction(KV_BadAssertAction_ThrowException); }
} Settings;

// The key is "T" followed by the text of the type's id. Storing and loading both take it from
// here, so a change affects both alike.
KV_String TypeKey(const Dravik_ChunkType *type) {
    KV_String key("T");
    key.Append(type->GetId().GetTextRepresentation());
    return key;
}
} // namespace

// Each registered type gets a sequence, empty if the case has no chunk of it. Sequences are
// cleared first, so a folder can be used again without keeping old items.
void StoreCase(Dravik_Case &aCase, KV_RegistryFolder &folder) {
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment()) {
        const Dravik_ChunkType *type = types.Value();
        KV_RegistryItemSequence *sequence = KV_GetClearedSequence(&folder, TypeKey(type));
        for (auto it = aCase.GetChunksByTypeId(type->GetId()); it.IsValid(); it.Increment()) {
            const Dravik_Chunk *chunk = it.Value().Chunk;
            // An item is put together in a folder of its own and then moved to the sequence, so
            // each chunk starts with an empty folder.
            KV_RegistryFolder scratch;
            KV_RegistryFolder *sub = scratch.GetFolder(KV_SequenceItemKey);
            KV_SetString(sub, "Name", chunk->GetInstanceName());
            // A single-instance chunk needs no id in the file, since loading finds it by its
            // type's id.
            if (type->IsMultipleInstance())
                KV_SetUID(sub, "Id", chunk->GetInstanceId());
            chunk->SaveToFolder(sub);
            KV_MoveSequenceItem(scratch, sequence);
        }
    }
}

void LoadCase(const KV_RegistryFolder &folder, Dravik_Case &aCase) {
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment()) {
        const Dravik_ChunkType *type = types.Value();
        // Null for a type the folder does not know; the loop condition then skips it, and the case
        // keeps what it has of that type.
        const KV_RegistryItemSequence *sequence = folder.GetSequenceIfExists(TypeKey(type));
        for (int32_t i = 0; sequence && i < sequence->GetNumItems(); ++i) {
            KV_RegistryFolder scratch;
            KV_CopySequenceItemIntoFolder(*sequence, i, scratch);
            const KV_RegistryFolder *sub = scratch.GetFolder(KV_SequenceItemKey);
            // A multiple-instance chunk is added under its stored id, so references by id still
            // hold. A single-instance chunk is not added but looked up in the case, with the
            // type's id serving as instance id.
            Dravik_Chunk *chunk = type->IsMultipleInstance()
                                      ? aCase.AddChunk(type->GetId(), KV_GetUID(sub, "Id", KV_UID()))
                                      : aCase.GetChunkByInstanceId(type->GetId());
            // Without a stored name the chunk keeps the one it has.
            chunk->SetInstanceName(KV_GetString(sub, "Name", chunk->GetInstanceName()));
            chunk->LoadFromFolder(sub);
        }
    }
    // Comes last, when the stored chunks are already in the case and count as present.
    Dravik_InsureRequiredChunksPresent(aCase);
}

// The inner loop uses up one part before the outer one moves to the next. Points of different
// parts follow each other with nothing to mark the boundary.
std::vector<KV_Point<double>> LinePoints(const KVCG_Line &line) {
    std::vector<KV_Point<double>> points;
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    return points;
}

std::vector<std::string> ChunkNames(Dravik_Case &aCase, const KV_UID &typeId) {
    std::vector<std::string> names;
    for (auto it = aCase.GetChunksByTypeId(typeId); it.IsValid(); it.Increment())
        names.emplace_back(it.Value().Chunk->GetInstanceName().GetCharPtr());
    return names;
}

int NumSingleInstanceTypes() {
    int n = 0;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment())
        n += it.Value()->IsMultipleInstance() ? 0 : 1;
    return n;
}

AssertActionScope::AssertActionScope(KV_BadAssertActionType action) : Previous(KV_GetBadAssertAction()) {
    KV_SetBadAssertAction(action);
}

// Puts back the action found on construction, so scopes can be nested as long as they end in
// reverse order.
AssertActionScope::~AssertActionScope() {
    KV_SetBadAssertAction(Previous);
}

// ExitCode stays -1 when the pipe or the start fails, or when the program is ended by a signal.
// Standard error is not redirected.
ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &arguments) {
    ProgramResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in args, which must not change until the program is
    // started. The list has to end with a null pointer.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own writing end must be closed before reading, or the read would never report
    // the end of the output.
    close(pipeFds[1]);
    char buffer[4096];
    // The output is drained before waiting. A child that fills the pipe blocks until someone
    // reads, so waiting first could leave both sides stuck.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.Output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

const KV_UID TestCaseFileType(0x6a11c0de, 0x1, 0x2, 0x3);

KV_String CaseFileXmlText(const KV_RegistryFolder &folder) {
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), folder, "Dravik Case",
                                         TestCaseFileType);
    return text;
}

KV_String CaseFileBinaryBytes(const KV_RegistryFolder &folder) {
    KV_String bytes;
    KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
    folder.Write(f);
    return bytes;
}

// Uses EXPECT, not ASSERT, so one differing checksum does not hide the results of the other two.
void ExpectSameChecksums(Dravik_Case &a, Dravik_Case &b) {
    EXPECT_EQ(a.GetListChecksum(), b.GetListChecksum());
    EXPECT_EQ(a.GetUndoChecksum(), b.GetUndoChecksum());
    EXPECT_EQ(a.GetFullChecksum(), b.GetFullChecksum());
}

std::vector<DamagedFileChange> ReadDamagedFileChanges(const std::string &changesFile) {
    std::vector<DamagedFileChange> changes;
    std::ifstream in(changesFile);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        DamagedFileChange c;
        std::string number;
        std::getline(fields, c.Name, '|');
        std::getline(fields, number, '|');
        c.Line = std::stoi(number);
        std::getline(fields, number, '|');
        c.Column = std::stoi(number);
        std::getline(fields, c.Message);
        changes.push_back(c);
    }
    return changes;
}

// Item ids are generated anew on each call, so groups with equal item names still have different
// items, and the ids differ from run to run.
Dravik_Chunk_Group *AddGroup(Dravik_Case &aCase, const char *name, std::initializer_list<const char *> items,
                             std::initializer_list<KV_UID> applicableTypes) {
    Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID(), aCase);
    group->SetInstanceName(name);
    KV_Array<Dravik_GroupItem> array;
    // The array gets its full length first, as the loop assigns by index and does not append.
    array.SetLength(static_cast<int32_t>(items.size()), Dravik_GroupItem());
    int32_t i = 0;
    for (const char *item : items) {
        array[i].SetName(item);
        array[i++].SetId(KV_UID::GenerateUnique());
    }
    group->SetItems(array);
    // With no types given the setter is not called, and the group keeps the set it was created
    // with.
    if (applicableTypes.size() > 0) {
        KV_Set<KV_UID> types;
        for (const KV_UID &type : applicableTypes)
            types.Add(type);
        group->SetApplicableChunkTypes(types);
    }
    return group;
}
