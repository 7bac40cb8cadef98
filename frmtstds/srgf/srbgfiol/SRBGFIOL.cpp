/*
 * Writes a file of tagged sections, binary or ASCII, through the caller's write function.
 * Beginning a section closes the one before it, puts the new tag into the buffer or output
 * beneath, and pushes a buffer on a stack for the values that follow. A binary section gets its
 * length written ahead of its content when it closes; an ASCII one gets a closing brace. Lists
 * take a further buffer each, so that a count known only at their end still precedes their items,
 * and each must be ended by its own call before the next section begins. Creating the context
 * opens the title section; ending it writes the end section.
 */
#include "SRBGFIOL.h"

#include <SRGF_Tags.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>

namespace {
// The stack is allocated once at this depth and never moved, so a reference to an entry stays good
// while nodes are chained to it. A section takes one level, and a list within it one or two more.
constexpr int32_t StackMaxHeight = 1000;
// A multiple of 4 (1022 words), so that a binary node filled to the end holds whole words and
// passes the check made when its buffer is popped.
constexpr int32_t NodeDataBytes = 4088;
// A closed top-level section leaves for the output in blocks of up to this many bytes, gathered from
// its nodes, rather than in one write per node.
constexpr int32_t OutputBlockBytes = 1 << 20;
// Grid values are formatted in batches into a buffer of this size before they are put.
constexpr int32_t ValueBatchBytes = 1 << 16;

// A node holds up to NodeDataBytes bytes of a buffer, or, with Held set, stands for Used / 4 grid
// values that the caller keeps until the end of writing: they are narrowed to floats only when the
// buffer leaves for the output, so that a large grid is never copied into nodes.
struct BufferNode {
    // Not used while Held is set.
    char Data[NodeDataBytes];
    BufferNode *Next;
    // Bytes as they count in the file, for both kinds of node: 1000 held values are 4000 here,
    // although the caller keeps them as 8000 bytes of doubles.
    int32_t Used;
    const double *Held;
};

// One open buffer. It has at least one node from the push on, so Last is never null while the
// buffer is on the stack.
struct StackEntry {
    // Bytes put so far. For a binary section, a quarter of it is the length written after the tag.
    int32_t Length;
    // Counts what the section's own functions step it by, such as polygons, table rows or
    // commands, where one item is made of several elements.
    int32_t ClientCounter;
    // Counts the literals, strings, numbers and coordinates put straight into this buffer. What a
    // popped child buffer held is not added to its parent's count.
    int32_t ElementCounter;
    // Nonzero between SRBGF_BeginOptionalSubsections and the next section start, which then nests
    // in this section instead of closing it.
    int32_t OptionalSubsections;
    BufferNode *First;
    BufferNode *Last;
};

// What was last written on the current ASCII line. It decides whether the next element needs an
// indent, a blank or nothing before it, and whether an opening brace needs a line end first.
enum LineStateType : int32_t {
    Line_OpeningBrace = 0,
    Line_ClosingBrace = 1,
    Line_Element = 2,
    Line_Start = 3
};

// Every ASCII number, coordinate and literal is formatted here before it is put; one file is written
// at a time.
char ASCIIBuffer[128];
// Blanks that fill a binary string up to a whole word; three is the most that can be needed.
const char PaddingChars[3] = {' ', ' ', ' '};
} // namespace

struct SRBGF_OutputContext {
    void *FileHandle;
    SRBGF_CloseFunType CloseFun;
    SRBGF_WriteFunType WriteFun;
    // Set by a failed write as well as by a broken invariant; only the latter also sets Broken and
    // stops the writer.
    int32_t Error;
    // Index of the top buffer, or -1 when none is open and bytes go straight to the write
    // function.
    int32_t StackHeight;
    int32_t ASCIIMode;
    int32_t LineState;
    // Number of braces open in ASCII mode; each level indents by four blanks.
    int32_t Indent;
    // Scratch space for escaped ASCII strings, kept between calls and replaced only when a longer
    // string needs more.
    char *EscapeBuffer;
    int32_t EscapeCapacity;
    StackEntry *Stack;
    // Nodes of popped buffers, chained through Next for reuse; they are freed only when writing
    // ends.
    BufferNode *FreeNodes;
    // The block in which a closing top-level section is gathered (an ASCII one as it is written);
    // allocated on first use.
    char *OutputBlock;
    // Used by ASCII sections, which fill the block across many calls. A binary section fills the
    // block within one pop and counts in a local variable instead.
    int32_t OutputBlockFill;
    // Set when a call broke the writer's invariants; nothing more reaches the output afterwards.
    bool Broken;
};

namespace {
// Returns false for a failed condition and, once the writer is broken, for a true one too. A
// caller that returns on false therefore does nothing more after the first failure.
bool Check(SRBGF_OutputContext *c, bool condition) {
    if (!condition) {
        c->Broken = true;
        c->Error = 1;
    }
    return condition && !c->Broken;
}
// The guard of the public calls: a null context is refused without being touched, and a broken one
// by way of Check.
bool Usable(SRBGF_OutputContext *c) {
    return c && Check(c, c->FileHandle != nullptr);
}

// Null, with the writer broken, when no memory is left.
BufferNode *GetNewBufferNode(SRBGF_OutputContext *c) {
    // A node from the free list comes before a new allocation, so a file of many small sections
    // settles on a few nodes.
    BufferNode *node = c->FreeNodes;
    if (node)
        c->FreeNodes = node->Next;
    else
        node = static_cast<BufferNode *>(std::malloc(sizeof(BufferNode)));
    if (!Check(c, node != nullptr))
        return nullptr;
    // A recycled node still carries the link, fill and reference of its last use; a stale Held
    // would make it pass for grid values.
    node->Next = nullptr;
    node->Used = 0;
    node->Held = nullptr;
    return node;
}
// Overwrites Next, so whoever walks a chain reads the following node before returning this one.
void ReturnBufferNode(SRBGF_OutputContext *c, BufferNode *node) {
    node->Next = c->FreeNodes;
    c->FreeNodes = node;
}
void FreeBufferNodes(BufferNode *node) {
    while (node) {
        BufferNode *next = node->Next;
        std::free(node);
        node = next;
    }
}

// A fresh last node for the buffer; false, with the writer broken, when no memory is left.
bool ChainNewBufferNode(SRBGF_OutputContext *c, StackEntry &top) {
    BufferNode *node = GetNewBufferNode(c);
    if (!node)
        return false;
    // Needs a last node to link from, which the push provides.
    top.Last->Next = node;
    top.Last = node;
    return true;
}

// A write function reports failure by a nonzero result. That sets the error flag only: later bytes
// are still handed to it. An empty piece makes no call.
void Emit(SRBGF_OutputContext *c, const void *data, int32_t n) {
    if (n > 0 && c->WriteFun(c->FileHandle, data, n) != 0)
        c->Error = 1;
}

// The bytes of an ASCII top-level section, gathered in the output block and emitted whenever it fills.
void PutToOutputBlock(SRBGF_OutputContext *c, const char *data, int32_t n) {
    if (!c->OutputBlock) {
        c->OutputBlock = static_cast<char *>(std::malloc(OutputBlockBytes));
        if (!Check(c, c->OutputBlock != nullptr))
            return;
    }
    while (n > 0) {
        // A full block leaves only when more bytes arrive; the remainder, full or not, leaves when
        // the section is popped.
        if (c->OutputBlockFill == OutputBlockBytes) {
            Emit(c, c->OutputBlock, c->OutputBlockFill);
            c->OutputBlockFill = 0;
        }
        const int32_t part = std::min(n, OutputBlockBytes - c->OutputBlockFill);
        std::memcpy(c->OutputBlock + c->OutputBlockFill, data, static_cast<size_t>(part));
        c->OutputBlockFill += part;
        data += part;
        n -= part;
    }
}

void PutToTopOutputStreamBuffer_Primitive(SRBGF_OutputContext *c, const char *data, int32_t n) {
    // Between sections there is no length to wait for. In ASCII this keeps its order with the
    // block, because popping a top-level section empties the block first.
    if (c->StackHeight == -1) {
        Emit(c, data, n);
        return;
    }
    StackEntry &top = c->Stack[c->StackHeight];
    // A section's length is written as a 32-bit count: a longer section breaks the writer instead of
    // wrapping its length.
    if (!Check(c, n <= INT32_MAX - top.Length))
        return;
    // An ASCII section carries no length, so a top-level one needs no buffering: its bytes leave in
    // order through the output block, and a large grid is never held whole in memory.
    if (c->StackHeight == 0 && c->ASCIIMode) {
        // The length is still counted, so the 32-bit limit above holds for an ASCII section as
        // well.
        PutToOutputBlock(c, data, n);
        top.Length += n;
        return;
    }
    while (n > 0) {
        // Bytes never join a held node, whose Data is not in use. Otherwise a node is filled
        // before another is chained: with 4080 bytes used and 20 to put, 8 go into this node and
        // 12 into the next.
        if ((top.Last->Held || top.Last->Used == NodeDataBytes) && !ChainNewBufferNode(c, top))
            return;
        BufferNode *last = top.Last;
        const int32_t room = NodeDataBytes - last->Used;
        const int32_t part = n < room ? n : room;
        std::memcpy(last->Data + last->Used, data, part);
        last->Used += part;
        top.Length += part;
        data += part;
        n -= part;
    }
}

// Binary grid values into the top buffer by reference: a held node records where they are, and
// values that continue the last held node's extend it.
void PutHeldToTopOutputStreamBuffer(SRBGF_OutputContext *c, const double *values, int32_t count) {
    StackEntry &top = c->Stack[c->StackHeight];
    // Divides the room left rather than multiplying the count, since 4 * count could itself
    // overflow.
    if (!Check(c, count <= (INT32_MAX - top.Length) / 4))
        return;
    BufferNode *last = top.Last;
    // Example: after 1000 values from v, Used is 4000 and Held + 1000 is v + 1000. A next call
    // beginning there only lengthens the node, so a grid handed over row by row from one array
    // stays a single node.
    if (last->Held && last->Held + last->Used / 4 == values) {
        last->Used += 4 * count;
    } else {
        // A still empty node becomes the held one itself; one with content must keep its place in
        // the order, so another is chained behind it.
        if ((last->Held || last->Used > 0) && !ChainNewBufferNode(c, top))
            return;
        top.Last->Held = values;
        top.Last->Used = 4 * count;
    }
    top.Length += 4 * count;
}

// The little-endian bytes of held values narrowed to floats.
void NarrowHeldValues(const double *values, int32_t count, char *out) {
    for (int32_t k = 0; k < count; ++k) {
        // The conversion rounds each double to the nearest float, and the bits are then swapped on
        // a big-endian machine, since the file's words are little-endian.
        const float f = static_cast<float>(values[k]);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        if constexpr (std::endian::native != std::endian::little)
            bits = (bits >> 24) | ((bits >> 8) & 0xFF00u) | ((bits << 8) & 0xFF0000u) | (bits << 24);
        std::memcpy(out + 4 * k, &bits, 4);
    }
}

// Puts the blanks in runs of at most 32, the length of the constant: nine levels are 36 blanks,
// put as 32 and 4.
void PutIndent(SRBGF_OutputContext *c, int32_t levels) {
    static const char blanks[] = "                                ";
    for (int32_t n = 4 * levels; n > 0; n -= 32)
        PutToTopOutputStreamBuffer_Primitive(c, blanks, n < 32 ? n : 32);
}

// A section begins on a line of its own: a line end is put first unless the line is still empty,
// as it is for the first section of the file. The indent is raised after the brace, so the brace
// stands at the parent's level.
void PutToTopOutputStreamBuffer_OpeningBrace(SRBGF_OutputContext *c) {
    if (c->LineState != Line_Start)
        PutToTopOutputStreamBuffer_Primitive(c, "\r\n", 2);
    PutIndent(c, c->Indent);
    PutToTopOutputStreamBuffer_Primitive(c, "{", 1);
    c->LineState = Line_OpeningBrace;
    ++c->Indent;
}

// The indent drops before the blanks are put, so a brace that begins a line stands under its
// opening brace. After an element it follows on the same line.
void PutToTopOutputStreamBuffer_ClosingBrace(SRBGF_OutputContext *c) {
    const int32_t oldIndent = c->Indent--;
    if (oldIndent >= 2 && c->LineState == Line_Start)
        PutIndent(c, c->Indent);
    PutToTopOutputStreamBuffer_Primitive(c, "}", 1);
    c->LineState = Line_ClosingBrace;
}

// Outside all buffers, as for the tag of a top-level section, there is no counter to step.
void IncrementTopStackElementCounter(SRBGF_OutputContext *c) {
    if (c->StackHeight >= 0)
        ++c->Stack[c->StackHeight].ElementCounter;
}

// An ASCII element: separated from what precedes it on the line by one blank, indented at a line start.
void PutElementText(SRBGF_OutputContext *c, const char *text, int32_t n) {
    // Directly after a brace neither blank nor indent is put, which joins a tag to its opening
    // brace, as in {TITL.
    if (c->LineState == Line_Start)
        PutIndent(c, c->Indent);
    else if (c->LineState == Line_Element)
        PutToTopOutputStreamBuffer_Primitive(c, " ", 1);
    PutToTopOutputStreamBuffer_Primitive(c, text, n);
    c->LineState = Line_Element;
}

// The ASCII forms of numbers, the bytes printf gives for "%ld", "%.8g" and "%.10g"; each returns the
// end of the text it wrote. A float is formatted as the double it widens to. The buffers given are
// large enough for every value (a general form of 10 digits takes at most 17 characters).
char *FormatInteger(char *out, int32_t value) {
    return std::to_chars(out, out + 16, value).ptr;
}
//
// A value that is not finite has no number of its own in the ASCII form, whose readers take only
// digits, signs, points and exponents: it is written as a number beyond the float range, 1e39 (or
// -1e39 for minus infinity), which every reader takes as infinite and a grid reader as a missing
// node, as a binary NaN or infinity reads.
char *FormatFloat(char *out, float value) {
    if (!std::isfinite(value)) {
        const char *beyond = value < 0 ? "-1e39" : "1e39";
        const size_t n = std::strlen(beyond);
        std::memcpy(out, beyond, n);
        return out + n;
    }
    // Eight significant digits hide the noise of the widening: the float 0.1 is written as 0.1,
    // where ten digits would give 0.1000000015.
    return std::to_chars(out, out + 32, static_cast<double>(value), std::chars_format::general, 8).ptr;
}
// Writes (x,y) without blanks, each number with up to ten significant digits. At the stated 17
// characters a number, the text is at most 37 and fits the shared buffer.
char *FormatCoordinate(char *out, SRBGF_COORDINATE value) {
    *out++ = '(';
    out = std::to_chars(out, out + 32, static_cast<double>(value.x), std::chars_format::general, 10).ptr;
    *out++ = ',';
    out = std::to_chars(out, out + 32, static_cast<double>(value.y), std::chars_format::general, 10).ptr;
    *out++ = ')';
    return out;
}

// Takes the bytes out by shifts, so the file has the same order on every machine.
void PutLE32(SRBGF_OutputContext *c, uint32_t v) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    PutToTopOutputStreamBuffer_Primitive(c, reinterpret_cast<const char *>(bytes), 4);
}

// On failure the context stays allocated but broken, with no buffer open, so that it can still be
// ended and its file closed.
void InitializeOutputStreamBufferStack(SRBGF_OutputContext *c) {
    c->Stack = static_cast<StackEntry *>(std::calloc(StackMaxHeight, sizeof(StackEntry)));
    c->StackHeight = -1;
    Check(c, c->Stack != nullptr);
}
void DeinitializeOutputStreamBufferStack(SRBGF_OutputContext *c) {
    // After a broken invariant buffers may still be open; release them all the same.
    for (; c->StackHeight >= 0; --c->StackHeight)
        FreeBufferNodes(c->Stack[c->StackHeight].First);
    std::free(c->Stack);
    c->Stack = nullptr;
}

// Like the caller's own functions, the two defaults return zero for success.
int DefaultFileCloseFun(void *handle) {
    return std::fclose(static_cast<FILE *>(handle)) != 0;
}
// A short write counts as a failure, even if some bytes were taken.
int DefaultFileWriteFun(void *handle, const void *data, int32_t length) {
    return std::fwrite(data, 1, length, static_cast<FILE *>(handle)) != static_cast<size_t>(length);
}

// The literals of the enumerations' values, in the order of the values.
const char *const UnitLiterals[] = {SRGF_Tags::FEET, SRGF_Tags::METR};
const char *const ZCRDLiterals[] = {SRGF_Tags::FAGL, SRGF_Tags::MAGL, SRGF_Tags::FMSL, SRGF_Tags::MMSL};
const char *const ColumnTypeLiterals[] = {SRGF_Tags::STRN, SRGF_Tags::INTG, SRGF_Tags::FLOT, SRGF_Tags::CORD};

// The literal of an enumeration value; a value outside the table breaks the writer rather than reading
// past it.
void PutEnumLiteral(SRBGF_OutputContext *c, std::span<const char *const> table, int32_t index) {
    if (Check(c, index >= 0 && static_cast<size_t>(index) < table.size()))
        SRBGF_PutLiteral(c, table[static_cast<size_t>(index)]);
}

// Opens the buffer for a list whose items are counted by the client counter, starting from none.
void ListPush(SRBGF_OutputContext *c) {
    SRBGF_PushOutputStreamBuffer(c);
    SRBGF_SetTopClientStackCounter(c, 0);
}
// Binary sections have no lines. The null test is needed because this may run before the guarded
// call that follows it.
void EndOfLineIfASCII(SRBGF_OutputContext *c) {
    if (c && c->ASCIIMode)
        SRBGF_PutToTopOutputStreamBuffer_EndOfLine(c);
}
// Ends a list in which each element is one item. The count must be written before the pop: it
// lands in the parent buffer first, and the items are appended behind it.
void PointsDone(SRBGF_OutputContext *c) {
    SRBGF_WriteIntegerToPreceedingBuffer(c, SRBGF_GetTopStackElementCounter(c));
    SRBGF_PopOutputStreamBuffer(c);
}
// As PointsDone, for a list whose items are counted by the client counter.
void ClientCountDone(SRBGF_OutputContext *c) {
    SRBGF_WriteIntegerToPreceedingBuffer(c, SRBGF_GetTopClientStackCounter(c));
    SRBGF_PopOutputStreamBuffer(c);
}
// One point a line in ASCII. A coordinate is one element, which is what makes the element counter
// the number of points.
void ListPoint(SRBGF_OutputContext *c, SRBGF_COORDINATE p) {
    EndOfLineIfASCII(c);
    SRBGF_PutCoordinate(c, p);
}
// Leaves two buffers open: the section's, holding the category, and the list's on top. PointsDone
// removes the upper one and the next section start the lower.
void CategoryListSection(SRBGF_OutputContext *c, const char *tag, const char *category) {
    SRBGF_PutStandardSectionProlog(c, tag);
    SRBGF_PutString(c, category);
    SRBGF_PushOutputStreamBuffer(c);
}
// The upper buffer gathers the parts, and each part opens a further one for its points. A null
// category writes no string at all, whereas an empty one writes a string of length zero.
void MultiPartSection(SRBGF_OutputContext *c, const char *tag, const char *category) {
    SRBGF_PutStandardSectionProlog(c, tag);
    if (category)
        SRBGF_PutString(c, category);
    ListPush(c);
}
// Only after the pop is the list of parts on top again, so the part is counted there. Polygons of
// 3 and 4 points give, in order, 2, then 3 and its points, then 4 and its points.
void PartPointsDone(SRBGF_OutputContext *c) {
    PointsDone(c);
    SRBGF_IncrementTopClientStackCounter(c);
}
// The name is counted once as a command; its arguments are put afterwards and follow on the same
// line.
void Command(SRBGF_OutputContext *c, const char *name) {
    EndOfLineIfASCII(c);
    SRBGF_PutLiteral(c, name);
    SRBGF_IncrementTopClientStackCounter(c);
}
} // namespace

// Returns null for a missing argument or when the context cannot be allocated, and the handle is
// then still the caller's to close. Bit 0 of the flags selects ASCII. If only the stack cannot be
// allocated, a context is returned with its error flag set.
SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContext2(void *handle, SRBGF_CloseFunType closeFun,
                                                SRBGF_WriteFunType writeFun, uint32_t flags) {
    if (!handle || !closeFun || !writeFun)
        return nullptr;
    auto *c = static_cast<SRBGF_OutputContext *>(std::calloc(1, sizeof(SRBGF_OutputContext)));
    if (!c)
        return nullptr;
    c->FileHandle = handle;
    c->CloseFun = closeFun;
    c->WriteFun = writeFun;
    c->ASCIIMode = (flags & 1u) ? 1 : 0;
    c->LineState = Line_Start;
    InitializeOutputStreamBufferStack(c);
    // Leaves the title section open, so that the first section the caller begins finds one to
    // close like any later section.
    SRBGF_PutTITLSection(c);
    return c;
}

SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContext(void *handle, SRBGF_CloseFunType closeFun,
                                               SRBGF_WriteFunType writeFun) {
    return SRBGF_CreateOutputContext2(handle, closeFun, writeFun, 0);
}

// Opened in binary mode in both forms, so that no byte is translated: the ASCII form writes its
// own carriage return and line feed.
SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContextAttachedToFile2(const char *path, uint32_t flags) {
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return nullptr;
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext2(f, DefaultFileCloseFun, DefaultFileWriteFun, flags);
    // The context did not take the file over, so it is closed here.
    if (!c)
        std::fclose(f);
    return c;
}

SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContextAttachedToFile(const char *path) {
    return SRBGF_CreateOutputContextAttachedToFile2(path, 0);
}

// Frees the context, so the handle is invalid afterwards and the error flag has to be asked for
// before this call. The close function is called for a broken writer too.
void SRBGF_EndWritingOutputFile(SRBGF_HOUTPUTCONTEXT c) {
    if (!c)
        return;
    // A broken writer gets no end section.
    if (Usable(c))
        SRBGF_PutENDFSection(c);
    if (c->FileHandle && c->CloseFun(c->FileHandle) != 0)
        c->Error = 1;
    c->FileHandle = nullptr;
    DeinitializeOutputStreamBufferStack(c);
    FreeBufferNodes(c->FreeNodes);
    std::free(c->EscapeBuffer);
    std::free(c->OutputBlock);
    std::free(c);
}

// Needs a context that is not null, as do the two functions after it.
int SRBGF_WasError(SRBGF_HOUTPUTCONTEXT c) {
    return c->Error;
}
// Clears the flag but not the broken state: a broken writer goes on ignoring puts.
void SRBGF_ResetErrorFlag(SRBGF_HOUTPUTCONTEXT c) {
    c->Error = 0;
}
int SRBGF_IsInASCIIMode(SRBGF_HOUTPUTCONTEXT c) {
    return c->ASCIIMode;
}

void SRBGF_PushOutputStreamBuffer(SRBGF_HOUTPUTCONTEXT c) {
    if (!Usable(c) || !Check(c, c->StackHeight + 1 < StackMaxHeight))
        return;
    // The node is fetched before the height is raised, so a failed allocation leaves no entry
    // without a node.
    BufferNode *node = GetNewBufferNode(c);
    if (!node)
        return;
    StackEntry &e = c->Stack[++c->StackHeight];
    // Entries are reused, so the counters and the subsection flag of the last buffer at this depth
    // must be cleared.
    e.Length = e.ClientCounter = e.ElementCounter = e.OptionalSubsections = 0;
    e.First = e.Last = node;
}

void SRBGF_PopOutputStreamBuffer(SRBGF_HOUTPUTCONTEXT c) {
    if (!Usable(c) || !Check(c, c->StackHeight > -1))
        return;
    // Copied and taken off the stack first, so that the puts below go to the parent buffer or the
    // output.
    StackEntry old = c->Stack[c->StackHeight--];
    // Into the output the section's bytes go in large blocks; into a parent buffer node by node.
    const bool toOutput = c->StackHeight == -1;
    if (toOutput && c->ASCIIMode) {
        // Its bytes are already in the output block.
        if (!c->Broken)
            Emit(c, c->OutputBlock, c->OutputBlockFill);
        c->OutputBlockFill = 0;
        // Nothing was gathered in these nodes; they only go back to the free list.
        for (BufferNode *node = old.First; node;) {
            BufferNode *next = node->Next;
            ReturnBufferNode(c, node);
            node = next;
        }
        return;
    }
    if (toOutput && !c->OutputBlock) {
        c->OutputBlock = static_cast<char *>(std::malloc(OutputBlockBytes));
        Check(c, c->OutputBlock != nullptr);
    }
    int32_t blockFill = 0;
    int32_t remaining = old.Length;
    for (BufferNode *node = old.First; node;) {
        BufferNode *next = node->Next;
        // The nodes' bytes add up to the buffer's length, so this is normally the whole node.
        const int32_t part = remaining < node->Used ? remaining : node->Used;
        // Binary content is made of 4-byte words. Raw bytes put by a caller that do not end on a
        // word break the writer here, before a length divided by 4 could misstate them.
        if (!c->ASCIIMode && part % 4 != 0)
            Check(c, false);
        if (part > 0 && !c->Broken) {
            if (!toOutput) {
                // The reference is passed on rather than the values, so nesting does not copy a
                // grid either.
                if (node->Held)
                    PutHeldToTopOutputStreamBuffer(c, node->Held, part / 4);
                else
                    PutToTopOutputStreamBuffer_Primitive(c, node->Data, part);
            } else if (node->Held) {
                // Narrowed straight into the block, which leaves whenever it is full.
                const double *values = node->Held;
                for (int32_t count = part / 4; count > 0;) {
                    if (blockFill == OutputBlockBytes) {
                        Emit(c, c->OutputBlock, blockFill);
                        blockFill = 0;
                    }
                    // At least 1 on each turn: the block size and every part are multiples of 4,
                    // so a block that is not full has room for a whole value.
                    const int32_t n = std::min(count, (OutputBlockBytes - blockFill) / 4);
                    NarrowHeldValues(values, n, c->OutputBlock + blockFill);
                    blockFill += 4 * n;
                    values += n;
                    count -= n;
                }
            } else {
                // A node's bytes are not split: the block leaves early when they do not fit, and
                // an empty block takes any node.
                if (blockFill + part > OutputBlockBytes) {
                    Emit(c, c->OutputBlock, blockFill);
                    blockFill = 0;
                }
                std::memcpy(c->OutputBlock + blockFill, node->Data, part);
                blockFill += part;
            }
        }
        // The node is returned even after the writer broke. It is free from here on, so the parent
        // may take it for the bytes of the next one.
        remaining -= part;
        ReturnBufferNode(c, node);
        node = next;
    }
    if (toOutput && !c->Broken)
        Emit(c, c->OutputBlock, blockFill);
}

// Puts bytes as they are, without stepping the element counter or changing the line state. In
// binary the buffer's bytes must come to whole words by the time it is popped.
void SRBGF_PutToTopOutputStreamBuffer(SRBGF_HOUTPUTCONTEXT c, const void *data, int32_t length) {
    if (Usable(c) && Check(c, length >= 0))
        PutToTopOutputStreamBuffer_Primitive(c, static_cast<const char *>(data), length);
}

// Breaks the writer in binary mode, where a line end would shift the words after it.
void SRBGF_PutToTopOutputStreamBuffer_EndOfLine(SRBGF_HOUTPUTCONTEXT c) {
    if (!Usable(c) || !Check(c, c->ASCIIMode != 0))
        return;
    PutToTopOutputStreamBuffer_Primitive(c, "\r\n", 2);
    c->LineState = Line_Start;
}

// Writes a length or count into the buffer below the top one, or straight to the output if there
// is none, ahead of the content still waiting on top. It is not counted as an element.
void SRBGF_WriteIntegerToPreceedingBuffer(SRBGF_HOUTPUTCONTEXT c, int32_t value) {
    if (!Usable(c) || !Check(c, c->StackHeight != -1))
        return;
    // Lowering the height for a moment makes the ordinary put functions write to the parent; the
    // top entry and its nodes stay untouched and are back in force at the end.
    --c->StackHeight;
    if (c->ASCIIMode) {
        // Carries its own blanks on both sides, because the line state describes the waiting
        // content rather than the text this number lands behind.
        ASCIIBuffer[0] = ' ';
        char *end = FormatInteger(ASCIIBuffer + 1, value);
        *end++ = ' ';
        PutToTopOutputStreamBuffer_Primitive(c, ASCIIBuffer, static_cast<int32_t>(end - ASCIIBuffer));
    } else {
        PutLE32(c, static_cast<uint32_t>(value));
    }
    ++c->StackHeight;
}

// Zero stands for an empty buffer as well as for a refused call; the same holds for the two
// counter queries below.
int32_t SRBGF_GetTopOutputStreamBufferLengthInBytes(SRBGF_HOUTPUTCONTEXT c) {
    return Usable(c) && Check(c, c->StackHeight > -1) ? c->Stack[c->StackHeight].Length : 0;
}
void SRBGF_SetTopClientStackCounter(SRBGF_HOUTPUTCONTEXT c, int32_t value) {
    if (Usable(c) && Check(c, c->StackHeight > -1))
        c->Stack[c->StackHeight].ClientCounter = value;
}
void SRBGF_IncrementTopClientStackCounter(SRBGF_HOUTPUTCONTEXT c) {
    if (Usable(c) && Check(c, c->StackHeight > -1))
        ++c->Stack[c->StackHeight].ClientCounter;
}
int32_t SRBGF_GetTopClientStackCounter(SRBGF_HOUTPUTCONTEXT c) {
    return Usable(c) && Check(c, c->StackHeight > -1) ? c->Stack[c->StackHeight].ClientCounter : 0;
}
int32_t SRBGF_GetTopStackElementCounter(SRBGF_HOUTPUTCONTEXT c) {
    return Usable(c) && Check(c, c->StackHeight > -1) ? c->Stack[c->StackHeight].ElementCounter : 0;
}

// Closes one buffer only. A list still open would be taken for the section, so its ending call
// must come first.
void SRBGF_AutoClosePreviousSection(SRBGF_HOUTPUTCONTEXT c) {
    if (!Usable(c) || !Check(c, c->StackHeight > -1))
        return;
    StackEntry &top = c->Stack[c->StackHeight];
    // The section asked for subsections: it stays open once, and the next tag goes into its
    // buffer. A second subsection finds the flag cleared and closes the first.
    if (top.OptionalSubsections) {
        top.OptionalSubsections = 0;
        return;
    }
    // A section of 16 bytes gets the length 4. The length or brace must be put before the pop,
    // which hands the content on.
    if (c->ASCIIMode)
        PutToTopOutputStreamBuffer_ClosingBrace(c);
    else
        SRBGF_WriteIntegerToPreceedingBuffer(c, top.Length / 4);
    SRBGF_PopOutputStreamBuffer(c);
}

// Call it once the section's own values are put and before its first subsection.
void SRBGF_BeginOptionalSubsections(SRBGF_HOUTPUTCONTEXT c) {
    if (Usable(c) && Check(c, c->StackHeight > -1))
        c->Stack[c->StackHeight].OptionalSubsections = 1;
}
// Closes the last subsection, or clears the flag if none was begun. Either way the enclosing
// section stays open until the next section start.
void SRBGF_EndOptionalSubsections(SRBGF_HOUTPUTCONTEXT c) {
    SRBGF_AutoClosePreviousSection(c);
}

// Takes exactly four characters without looking for a terminator, so a literal is one word in a
// binary file.
void SRBGF_PutLiteral(SRBGF_HOUTPUTCONTEXT c, const char *fourCharacters) {
    if (!Usable(c))
        return;
    if (c->ASCIIMode) {
        std::memcpy(ASCIIBuffer, fourCharacters, 4);
        PutElementText(c, ASCIIBuffer, 4);
    } else {
        PutToTopOutputStreamBuffer_Primitive(c, fourCharacters, 4);
    }
    IncrementTopStackElementCounter(c);
}

// In binary a string is its length in bytes, the bytes, and blanks up to a whole word; in ASCII it
// stands in quotes with some bytes escaped. The text must not be null; an empty one is written and
// counted as an element.
void SRBGF_PutString(SRBGF_HOUTPUTCONTEXT c, const char *text) {
    if (!Usable(c))
        return;
    const size_t length = std::strlen(text);
    // Refuse a string whose length or escaped form cannot be counted in 32 bits.
    if (!Check(c, length <= static_cast<size_t>((INT32_MAX - 2) / 4)))
        return;
    const int32_t n = static_cast<int32_t>(length);
    if (!c->ASCIIMode) {
        PutLE32(c, static_cast<uint32_t>(n));
        PutToTopOutputStreamBuffer_Primitive(c, text, n);
        // The length written above leaves the padding out: 5 bytes take 3 blanks, while 4 bytes or
        // none take no padding.
        PutToTopOutputStreamBuffer_Primitive(c, PaddingChars, 3 - (n + 3) % 4);
    } else {
        // The worst case: four characters for each byte, plus the two quotes.
        const int32_t need = 4 * n + 2;
        if (c->EscapeCapacity < need) {
            // The old text is not needed, so the buffer is replaced rather than grown. After a
            // failure the capacity is 0, in step with the null pointer.
            std::free(c->EscapeBuffer);
            c->EscapeBuffer = static_cast<char *>(std::malloc(need));
            c->EscapeCapacity = c->EscapeBuffer ? need : 0;
            if (!Check(c, c->EscapeBuffer != nullptr))
                return;
        }
        char *out = c->EscapeBuffer;
        *out++ = '"';
        static const char hex[] = "0123456789ABCDEF";
        for (int32_t k = 0; k < n; ++k) {
            const unsigned char b = static_cast<unsigned char>(text[k]);
            const char *escape = nullptr;
            // Quotes and braces would end the string or look like an escape, and line ends would
            // break the line. Other control bytes become two hexadecimal digits in braces: a tab
            // is {09}.
            switch (b) {
            case '\n':
                escape = "{n}";
                break;
            case '\r':
                escape = "{r}";
                break;
            case '"':
                escape = "{\"}";
                break;
            case '{':
                escape = "{{}";
                break;
            case '}':
                escape = "{}}";
                break;
            }
            if (escape) {
                std::memcpy(out, escape, 3);
                out += 3;
            } else if (b < 0x20 || b == 0x7F) {
                *out++ = '{';
                *out++ = hex[b >> 4];
                *out++ = hex[b & 15];
                *out++ = '}';
            } else {
                *out++ = static_cast<char>(b);
            }
        }
        *out++ = '"';
        PutElementText(c, c->EscapeBuffer, static_cast<int32_t>(out - c->EscapeBuffer));
    }
    IncrementTopStackElementCounter(c);
}

void SRBGF_PutInteger(SRBGF_HOUTPUTCONTEXT c, int32_t value) {
    if (!Usable(c))
        return;
    if (c->ASCIIMode) {
        PutElementText(c, ASCIIBuffer, static_cast<int32_t>(FormatInteger(ASCIIBuffer, value) - ASCIIBuffer));
    } else {
        PutLE32(c, static_cast<uint32_t>(value));
    }
    IncrementTopStackElementCounter(c);
}

void SRBGF_PutFloat(SRBGF_HOUTPUTCONTEXT c, float value) {
    if (!Usable(c))
        return;
    if (c->ASCIIMode) {
        PutElementText(c, ASCIIBuffer, static_cast<int32_t>(FormatFloat(ASCIIBuffer, value) - ASCIIBuffer));
    } else {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        PutLE32(c, bits);
    }
    IncrementTopStackElementCounter(c);
}

// Two words in binary but one element, so a list of points is counted by points.
void SRBGF_PutCoordinate(SRBGF_HOUTPUTCONTEXT c, SRBGF_COORDINATE value) {
    if (!Usable(c))
        return;
    if (c->ASCIIMode) {
        PutElementText(c, ASCIIBuffer,
                       static_cast<int32_t>(FormatCoordinate(ASCIIBuffer, value) - ASCIIBuffer));
    } else {
        uint32_t bits[2];
        std::memcpy(&bits[0], &value.x, 4);
        std::memcpy(&bits[1], &value.y, 4);
        PutLE32(c, bits[0]);
        PutLE32(c, bits[1]);
    }
    IncrementTopStackElementCounter(c);
}

// Starts a section: whatever is put next belongs to it until another section begins. The close
// runs first, so that brace and tag land beside the previous section, not inside it.
void SRBGF_PutStandardSectionProlog(SRBGF_HOUTPUTCONTEXT c, const char *tag) {
    SRBGF_AutoClosePreviousSection(c);
    if (!Usable(c))
        return;
    if (c->ASCIIMode)
        PutToTopOutputStreamBuffer_OpeningBrace(c);
    // The tag goes below the new buffer. Put after the push, it would follow the section's length
    // and be counted in it.
    SRBGF_PutLiteral(c, tag);
    SRBGF_PushOutputStreamBuffer(c);
}

// The padded size of a binary string of n bytes, without its length word: 5 gives 8, 4 gives 4 and
// 0 gives 0.
int32_t ComputeSizeOfStringInFile(int32_t n) {
    return (n + 3) / 4 * 4;
}
// Gives 1 for negative odd numbers too, where a remainder by 2 would give -1.
int32_t SRBGF_SUBG_IsOdd(int32_t n) {
    return n & 1;
}

// Does not go through the common prolog, which needs an open section to close. It runs as the
// context is created, and breaks the writer if called with a buffer open.
void SRBGF_PutTITLSection(SRBGF_HOUTPUTCONTEXT c) {
    if (!Usable(c) || !Check(c, c->StackHeight == -1))
        return;
    if (c->ASCIIMode)
        PutToTopOutputStreamBuffer_OpeningBrace(c);
    SRBGF_PutLiteral(c, SRGF_Tags::TITL);
    SRBGF_PushOutputStreamBuffer(c);
    SRBGF_PutLiteral(c, SRGF_Tags::Grid);
    SRBGF_PutLiteral(c, SRGF_Tags::Vers);
    SRBGF_PutInteger(c, 2);
    SRBGF_PutInteger(c, 3);
}

// Called as writing ends. A second call finds no open section and breaks the writer.
void SRBGF_PutENDFSection(SRBGF_HOUTPUTCONTEXT c) {
    SRBGF_AutoClosePreviousSection(c);
    // After the last section is closed nothing may be left open; a list or outer section that was
    // not ended breaks the writer here.
    if (!Usable(c) || !Check(c, c->StackHeight == -1))
        return;
    if (c->ASCIIMode) {
        PutToTopOutputStreamBuffer_OpeningBrace(c);
        SRBGF_PutLiteral(c, SRGF_Tags::ENDF);
        PutToTopOutputStreamBuffer_ClosingBrace(c);
        SRBGF_PutToTopOutputStreamBuffer_EndOfLine(c);
    } else {
        // Written with its zero length at once, since it has no content and needs no buffer.
        SRBGF_PutLiteral(c, SRGF_Tags::ENDF);
        SRBGF_PutInteger(c, 0);
    }
}

// The four attribute sections differ only in the value after the name. Like the other simple
// sections, they stay open, so subsections can still be added.
void SRBGF_PutATRCSection(SRBGF_HOUTPUTCONTEXT c, const char *name, SRBGF_COORDINATE value) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::ATRC);
    SRBGF_PutString(c, name);
    SRBGF_PutCoordinate(c, value);
}
void SRBGF_PutATRFSection(SRBGF_HOUTPUTCONTEXT c, const char *name, float value) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::ATRF);
    SRBGF_PutString(c, name);
    SRBGF_PutFloat(c, value);
}
void SRBGF_PutATRISection(SRBGF_HOUTPUTCONTEXT c, const char *name, int32_t value) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::ATRI);
    SRBGF_PutString(c, name);
    SRBGF_PutInteger(c, value);
}
void SRBGF_PutATRSSection(SRBGF_HOUTPUTCONTEXT c, const char *name, const char *value) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::ATRS);
    SRBGF_PutString(c, name);
    SRBGF_PutString(c, value);
}
void SRBGF_PutBKMPSection(SRBGF_HOUTPUTCONTEXT c, const char *category, const char *fileName) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::BKMP);
    SRBGF_PutString(c, category);
    SRBGF_PutString(c, fileName);
}
void SRBGF_PutDESLSection(SRBGF_HOUTPUTCONTEXT c, const char *text) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::DESL);
    SRBGF_PutString(c, text);
}
void SRBGF_PutDESSSection(SRBGF_HOUTPUTCONTEXT c, const char *text) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::DESS);
    SRBGF_PutString(c, text);
}
void SRBGF_PutMTRCSection(SRBGF_HOUTPUTCONTEXT c, const char *what, const char *units) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::MTRC);
    SRBGF_PutString(c, what);
    SRBGF_PutString(c, units);
}
void SRBGF_PutPNTSSection(SRBGF_HOUTPUTCONTEXT c, const char *category, SRBGF_COORDINATE location) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::PNTS);
    SRBGF_PutString(c, category);
    SRBGF_PutCoordinate(c, location);
}
void SRBGF_PutSORCSection(SRBGF_HOUTPUTCONTEXT c, const char *text) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::SORC);
    SRBGF_PutString(c, text);
}
void SRBGF_PutWARNSection(SRBGF_HOUTPUTCONTEXT c, const char *text) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::WARN);
    SRBGF_PutString(c, text);
}
// All seven strings are put in this order, with no marks to tell them apart, so a field without a
// value is passed as an empty string, not left out.
void SRBGF_PutPERSSection(SRBGF_HOUTPUTCONTEXT c, const char *name, const char *title,
                          const char *organization, const char *address, const char *phone, const char *fax,
                          const char *email) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::PERS);
    for (const char *s : {name, title, organization, address, phone, fax, email})
        SRBGF_PutString(c, s);
}
void SRBGF_PutPROGSection(SRBGF_HOUTPUTCONTEXT c, const char *name, const char *fileName, float version) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::PROG);
    SRBGF_PutString(c, name);
    SRBGF_PutString(c, fileName);
    SRBGF_PutFloat(c, version);
}
void SRBGF_PutDATESection(SRBGF_HOUTPUTCONTEXT c, int32_t day, int32_t month, int32_t year) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::DATE);
    SRBGF_PutInteger(c, day);
    SRBGF_PutInteger(c, month);
    SRBGF_PutInteger(c, year);
}
void SRBGF_PutTIMESection(SRBGF_HOUTPUTCONTEXT c, int32_t hour, int32_t minute, int32_t second) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::TIME);
    SRBGF_PutInteger(c, hour);
    SRBGF_PutInteger(c, minute);
    SRBGF_PutInteger(c, second);
}
void SRBGF_PutGTSHSection(SRBGF_HOUTPUTCONTEXT c, float low, float high) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::GTSH);
    SRBGF_PutFloat(c, low);
    SRBGF_PutFloat(c, high);
}
void SRBGF_PutHEADSection(SRBGF_HOUTPUTCONTEXT c, float heading) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::HEAD);
    SRBGF_PutFloat(c, heading);
}
void SRBGF_PutUTMCSection(SRBGF_HOUTPUTCONTEXT c, int32_t zone, float easting, float northing) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::UTMC);
    SRBGF_PutInteger(c, zone);
    SRBGF_PutFloat(c, easting);
    SRBGF_PutFloat(c, northing);
}
// The unit selects a literal by its position in the table; a value outside it breaks the writer.
void SRBGF_PutZCRDSection(SRBGF_HOUTPUTCONTEXT c, float value, SRBGF_ZCRD_UNIT_ENUM unit) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::ZCRD);
    SRBGF_PutFloat(c, value);
    PutEnumLiteral(c, ZCRDLiterals, unit);
}
void SRBGF_PutCARTSection(SRBGF_HOUTPUTCONTEXT c, float longitude, float latitude, float x, float y,
                          SRBGF_CART_UNIT_ENUM unit, float rotation) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::CART);
    for (float v : {longitude, latitude, x, y})
        SRBGF_PutFloat(c, v);
    PutEnumLiteral(c, UnitLiterals, unit);
    SRBGF_PutFloat(c, rotation);
}
// Puts the description only. The section stays open and its ni by nj values follow through the
// grid point calls; their number is not compared with ni and nj here.
void SRBGF_PutGRIDSection(SRBGF_HOUTPUTCONTEXT c, const char *name, int32_t ni, int32_t nj, float di,
                          float dj, SRBGF_GRID_UNIT_ENUM unit, SRBGF_COORDINATE origin, float rotation) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::GRID);
    SRBGF_PutString(c, name);
    SRBGF_PutInteger(c, ni);
    SRBGF_PutInteger(c, nj);
    SRBGF_PutFloat(c, di);
    SRBGF_PutFloat(c, dj);
    PutEnumLiteral(c, UnitLiterals, unit);
    SRBGF_PutCoordinate(c, origin);
    SRBGF_PutFloat(c, rotation);
}
// Writes the same bytes as the batch form below, one value at a time.
void SRBGF_GRID_PutGridPoint(SRBGF_HOUTPUTCONTEXT c, float value) {
    EndOfLineIfASCII(c);
    SRBGF_PutFloat(c, value);
}
void SRBGF_GRID_PutGridPoints(SRBGF_HOUTPUTCONTEXT c, const float *values, int32_t count) {
    if (!Usable(c) || !Check(c, count >= 0) || count == 0)
        return;
    if (!c->ASCIIMode) {
        // On a little-endian machine the floats already have the file's byte order and go in as
        // one piece, so they are counted here; otherwise PutFloat turns and counts each one.
        if constexpr (std::endian::native == std::endian::little) {
            PutToTopOutputStreamBuffer_Primitive(c, reinterpret_cast<const char *>(values), 4 * count);
            if (c->StackHeight >= 0)
                c->Stack[c->StackHeight].ElementCounter += count;
        } else {
            for (int32_t k = 0; k < count; ++k)
                SRBGF_PutFloat(c, values[k]);
        }
        return;
    }
    // Each value on a line of its own at the current indent: a line end, the indent, the number.
    // The line start is copied from a prepared one in whole 16-byte pieces; what a piece copies
    // beyond it lies where the number goes, or beyond what is put.
    constexpr int32_t Piece = 16;
    // At one open brace the indent is 4 and the line start 6 characters, copied as one piece of
    // 16. With 32 for the number, each value is then allowed 48 bytes of the batch.
    const int32_t indent = 4 * c->Indent;
    const int32_t lineStart = 2 + indent;
    const int32_t lineStartPieces = (lineStart + Piece - 1) / Piece * Piece;
    const int32_t perValue = lineStartPieces + 32;
    if (perValue > ValueBatchBytes / 2) {
        for (int32_t k = 0; k < count; ++k)
            SRBGF_GRID_PutGridPoint(c, values[k]);
        return;
    }
    char start[ValueBatchBytes / 2];
    start[0] = '\r';
    start[1] = '\n';
    std::memset(start + 2, ' ', static_cast<size_t>(lineStartPieces - 2));
    char batch[ValueBatchBytes];
    char *out = batch;
    for (int32_t k = 0; k < count; ++k) {
        // The room is tested before a value is formatted, against the most it can take, so the
        // copies and the number never run past the batch.
        if (out + perValue > batch + ValueBatchBytes) {
            PutToTopOutputStreamBuffer_Primitive(c, batch, static_cast<int32_t>(out - batch));
            out = batch;
        }
        for (int32_t piece = 0; piece < lineStart; piece += Piece)
            std::memcpy(out + piece, start + piece, Piece);
        out = FormatFloat(out + lineStart, values[k]);
    }
    PutToTopOutputStreamBuffer_Primitive(c, batch, static_cast<int32_t>(out - batch));
    // The batch went round PutElementText and PutFloat, so the line state and the element count
    // are brought up to date here.
    c->LineState = Line_Element;
    if (c->StackHeight >= 0)
        c->Stack[c->StackHeight].ElementCounter += count;
}
// In a binary section the values are taken by reference: they must stay in place and unchanged
// until the outermost section has been closed, not just until this call returns. Values put from
// one array in sequence join in one node.
void SRBGF_GRID_PutHeldGridPoints(SRBGF_HOUTPUTCONTEXT c, const double *values, int32_t count) {
    if (!Usable(c) || !Check(c, count >= 0) || count == 0)
        return;
    if (c->ASCIIMode || c->StackHeight < 0) {
        // Formatted or written at once: nothing is held.
        float narrowed[1024];
        // Narrowed 1024 at a time, so the copy on the stack stays small whatever the count.
        for (int32_t k = 0; k < count; k += 1024) {
            const int32_t n = std::min(1024, count - k);
            for (int32_t m = 0; m < n; ++m)
                narrowed[m] = static_cast<float>(values[k + m]);
            SRBGF_GRID_PutGridPoints(c, narrowed, n);
        }
        return;
    }
    PutHeldToTopOutputStreamBuffer(c, values, count);
    if (!c->Broken)
        c->Stack[c->StackHeight].ElementCounter += count;
}
// The values of the subgrid follow one by one; as for GRID, their number is left to the caller.
void SRBGF_PutSUBGSection(SRBGF_HOUTPUTCONTEXT c, const char *name, const char *parentName, int32_t i0,
                          int32_t j0, int32_t ni, int32_t nj) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::SUBG);
    SRBGF_PutString(c, name);
    SRBGF_PutString(c, parentName);
    for (int32_t v : {i0, j0, ni, nj})
        SRBGF_PutInteger(c, v);
}
void SRBGF_SUBG_PutGridPoint(SRBGF_HOUTPUTCONTEXT c, float value) {
    EndOfLineIfASCII(c);
    SRBGF_PutFloat(c, value);
}
// The points stand in a buffer of their own, so SRBGF_DPAL_DataPointsDone must come before the
// next section.
void SRBGF_PutDPALSection(SRBGF_HOUTPUTCONTEXT c) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::DPAL);
    SRBGF_PushOutputStreamBuffer(c);
}
void SRBGF_DPAL_PutDataPoint(SRBGF_HOUTPUTCONTEXT c, SRBGF_COORDINATE location, float value) {
    EndOfLineIfASCII(c);
    SRBGF_PutCoordinate(c, location);
    SRBGF_PutFloat(c, value);
}
// Each data point is two elements, a coordinate and a float, so 10 elements are 5 points.
void SRBGF_DPAL_DataPointsDone(SRBGF_HOUTPUTCONTEXT c) {
    SRBGF_WriteIntegerToPreceedingBuffer(c, SRBGF_GetTopStackElementCounter(c) / 2);
    SRBGF_PopOutputStreamBuffer(c);
}

// The point-list sections: one list (ARES, LINS, PNTM) or a list of lists (AREM, LINM, DAPY).
#define SRBGF_POINT_LIST_FUNCTIONS(TAG)                                                                      \
    void SRBGF_Put##TAG##Section(SRBGF_HOUTPUTCONTEXT c, const char *category) {                             \
        CategoryListSection(c, #TAG, category);                                                              \
    }                                                                                                        \
    void SRBGF_##TAG##_PutPoint(SRBGF_HOUTPUTCONTEXT c, SRBGF_COORDINATE point) {                            \
        ListPoint(c, point);                                                                                 \
    }                                                                                                        \
    void SRBGF_##TAG##_PointsDone(SRBGF_HOUTPUTCONTEXT c) {                                                  \
        PointsDone(c);                                                                                       \
    }
// Each use defines the three calls of one section, made in this order: Put...Section, PutPoint for
// each point, PointsDone once. The name of the macro's argument is also the tag, so it must have
// four characters.
SRBGF_POINT_LIST_FUNCTIONS(ARES)
SRBGF_POINT_LIST_FUNCTIONS(LINS)
SRBGF_POINT_LIST_FUNCTIONS(PNTM)

#define SRBGF_MULTI_LIST_FUNCTIONS(TAG, ALL_DONE)                                                            \
    void SRBGF_##TAG##_BeginPoints(SRBGF_HOUTPUTCONTEXT c) {                                                 \
        SRBGF_PushOutputStreamBuffer(c);                                                                     \
    }                                                                                                        \
    void SRBGF_##TAG##_PutPoint(SRBGF_HOUTPUTCONTEXT c, SRBGF_COORDINATE point) {                            \
        ListPoint(c, point);                                                                                 \
    }                                                                                                        \
    void SRBGF_##TAG##_PointsDone(SRBGF_HOUTPUTCONTEXT c) {                                                  \
        PartPointsDone(c);                                                                                   \
    }                                                                                                        \
    void SRBGF_##TAG##_##ALL_DONE(SRBGF_HOUTPUTCONTEXT c) {                                                  \
        ClientCountDone(c);                                                                                  \
    }
void SRBGF_PutAREMSection(SRBGF_HOUTPUTCONTEXT c, const char *category) {
    MultiPartSection(c, SRGF_Tags::AREM, category);
}
void SRBGF_PutLINMSection(SRBGF_HOUTPUTCONTEXT c, const char *category) {
    MultiPartSection(c, SRGF_Tags::LINM, category);
}
void SRBGF_PutDAPYSection(SRBGF_HOUTPUTCONTEXT c) {
    MultiPartSection(c, SRGF_Tags::DAPY, nullptr);
}
// Each use defines the calls that follow the section start: BeginPoints, PutPoint and PointsDone
// for every part, then the last one once, which writes the number of parts ahead of them.
SRBGF_MULTI_LIST_FUNCTIONS(AREM, ClosedPolygonsDone)
SRBGF_MULTI_LIST_FUNCTIONS(LINM, ContinuousLinesDone)
SRBGF_MULTI_LIST_FUNCTIONS(DAPY, ClosedPolygonsDone)

void SRBGF_PutATRTSection(SRBGF_HOUTPUTCONTEXT c, const char *name) {
    // A table is two lists in turn, the columns and then the rows, each with its count ahead of
    // it.
    MultiPartSection(c, SRGF_Tags::ATRT, name);
}
// A column is two elements, name and type, which is why columns are counted by the client counter.
void SRBGF_ATRT_AddColumn(SRBGF_HOUTPUTCONTEXT c, const char *name, SRBGF_ATRT_COLTYPE_ENUM type) {
    SRBGF_PutString(c, name);
    PutEnumLiteral(c, ColumnTypeLiterals, type);
    SRBGF_IncrementTopClientStackCounter(c);
}
// Must stand between the last column and the first value. The line end goes into the new buffer of
// rows, so in ASCII the row count, written later below it, ends the columns' line and the rows
// begin on the next.
void SRBGF_ATRT_ColumnsDone(SRBGF_HOUTPUTCONTEXT c) {
    ClientCountDone(c);
    ListPush(c);
    EndOfLineIfASCII(c);
}
void SRBGF_ATRT_PutString(SRBGF_HOUTPUTCONTEXT c, const char *value) {
    SRBGF_PutString(c, value);
}
void SRBGF_ATRT_PutInteger(SRBGF_HOUTPUTCONTEXT c, int32_t value) {
    SRBGF_PutInteger(c, value);
}
void SRBGF_ATRT_PutFloat(SRBGF_HOUTPUTCONTEXT c, float value) {
    SRBGF_PutFloat(c, value);
}
void SRBGF_ATRT_PutCoordinate(SRBGF_HOUTPUTCONTEXT c, SRBGF_COORDINATE value) {
    SRBGF_PutCoordinate(c, value);
}
// Rows are counted by these calls, not by the values put, so the last row needs one as well.
void SRBGF_ATRT_RowDone(SRBGF_HOUTPUTCONTEXT c) {
    EndOfLineIfASCII(c);
    SRBGF_IncrementTopClientStackCounter(c);
}
void SRBGF_ATRT_TableDone(SRBGF_HOUTPUTCONTEXT c) {
    ClientCountDone(c);
}

// Leaves the list of commands open on top of the section, to be filled by the command calls below
// and ended by SRBGF_LINC_CommandsDone.
void SRBGF_PutLINCSection(SRBGF_HOUTPUTCONTEXT c, const char *category, SRBGF_LINC_UNIT_ENUM unit,
                          SRBGF_COORDINATE location, float heading) {
    SRBGF_PutStandardSectionProlog(c, SRGF_Tags::LINC);
    SRBGF_PutString(c, category);
    PutEnumLiteral(c, UnitLiterals, unit);
    SRBGF_PutCoordinate(c, location);
    SRBGF_PutFloat(c, heading);
    ListPush(c);
}
// One macro for each set of arguments. The command's name is the macro's argument made into a
// literal, and must have four characters to fill one word.
#define SRBGF_LINC_COMMAND_F(NAME)                                                                           \
    void SRBGF_LINC_Put##NAME##Command(SRBGF_HOUTPUTCONTEXT c, float a) {                                    \
        Command(c, #NAME);                                                                                   \
        SRBGF_PutFloat(c, a);                                                                                \
    }
#define SRBGF_LINC_COMMAND_FF(NAME)                                                                          \
    void SRBGF_LINC_Put##NAME##Command(SRBGF_HOUTPUTCONTEXT c, float a, float b) {                           \
        Command(c, #NAME);                                                                                   \
        SRBGF_PutFloat(c, a);                                                                                \
        SRBGF_PutFloat(c, b);                                                                                \
    }
#define SRBGF_LINC_COMMAND_P(NAME)                                                                           \
    void SRBGF_LINC_Put##NAME##Command(SRBGF_HOUTPUTCONTEXT c, SRBGF_COORDINATE p) {                         \
        Command(c, #NAME);                                                                                   \
        SRBGF_PutCoordinate(c, p);                                                                           \
    }
#define SRBGF_LINC_COMMAND_PF(NAME)                                                                          \
    void SRBGF_LINC_Put##NAME##Command(SRBGF_HOUTPUTCONTEXT c, SRBGF_COORDINATE p, float a) {                \
        Command(c, #NAME);                                                                                   \
        SRBGF_PutCoordinate(c, p);                                                                           \
        SRBGF_PutFloat(c, a);                                                                                \
    }
#define SRBGF_LINC_COMMAND_0(NAME)                                                                           \
    void SRBGF_LINC_Put##NAME##Command(SRBGF_HOUTPUTCONTEXT c) {                                             \
        Command(c, #NAME);                                                                                   \
    }
SRBGF_LINC_COMMAND_F(DSTR)
SRBGF_LINC_COMMAND_FF(DARR)
SRBGF_LINC_COMMAND_FF(DALA)
SRBGF_LINC_COMMAND_FF(DARA)
SRBGF_LINC_COMMAND_P(DAPT)
SRBGF_LINC_COMMAND_PF(DAPH)
SRBGF_LINC_COMMAND_F(MSTR)
SRBGF_LINC_COMMAND_FF(MARR)
SRBGF_LINC_COMMAND_FF(MALA)
SRBGF_LINC_COMMAND_FF(MARA)
SRBGF_LINC_COMMAND_P(MAPT)
SRBGF_LINC_COMMAND_PF(MAPH)
SRBGF_LINC_COMMAND_F(TNRL)
SRBGF_LINC_COMMAND_F(TNAH)
SRBGF_LINC_COMMAND_P(TRFP)
SRBGF_LINC_COMMAND_0(TL90)
SRBGF_LINC_COMMAND_0(TR90)
SRBGF_LINC_COMMAND_0(T180)
void SRBGF_LINC_CommandsDone(SRBGF_HOUTPUTCONTEXT c) {
    // Writes the number of commands, not of their arguments, ahead of them: a DSTR and a DARR,
    // with three floats between them, give 2.
    ClientCountDone(c);
}
