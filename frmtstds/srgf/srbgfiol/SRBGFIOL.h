#pragma once
// The grid-file output library: a plain procedural writer of version 2 grid files, binary or ASCII.
// The caller opens a context on a file or on write and close callbacks, puts the sections one by one
// in tree order with their lists, and ends the context. Each section body is collected in memory until
// it is complete, so that its length and its list counts can be written in front of it (grid values
// the caller keeps in place are only referred to there); the output is written strictly forward and
// never sought.

#include <cstdint>

struct SRBGF_OutputContext;
typedef SRBGF_OutputContext *SRBGF_HOUTPUTCONTEXT;

typedef int (*SRBGF_CloseFunType)(void *handle);
typedef int (*SRBGF_WriteFunType)(void *handle, const void *data, int32_t length);

struct SRBGF_COORDINATE {
    float x;
    float y;
};

enum SRBGF_CART_UNIT_ENUM : int32_t { SRBGF_CART_UNIT_FEET = 0, SRBGF_CART_UNIT_METR = 1 };
enum SRBGF_GRID_UNIT_ENUM : int32_t { SRBGF_GRID_UNIT_FEET = 0, SRBGF_GRID_UNIT_METR = 1 };
enum SRBGF_LINC_UNIT_ENUM : int32_t { SRBGF_LINC_UNIT_FEET = 0, SRBGF_LINC_UNIT_METR = 1 };
enum SRBGF_ZCRD_UNIT_ENUM : int32_t {
    SRBGF_ZCRD_UNIT_FAGL = 0,
    SRBGF_ZCRD_UNIT_MAGL = 1,
    SRBGF_ZCRD_UNIT_FMSL = 2,
    SRBGF_ZCRD_UNIT_MMSL = 3
};
enum SRBGF_ATRT_COLTYPE_ENUM : int32_t {
    SRBGF_ATRT_COLTYPE_STRN = 0,
    SRBGF_ATRT_COLTYPE_INTG = 1,
    SRBGF_ATRT_COLTYPE_FLOT = 2,
    SRBGF_ATRT_COLTYPE_CORD = 3
};

// Bit 0 of the flags selects the ASCII encoding. Null without a handle or callbacks, or when no memory
// is left for the context; a later failed allocation sets the error flag and stops the output.
SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContext2(void *handle, SRBGF_CloseFunType closeFun,
                                                SRBGF_WriteFunType writeFun, uint32_t flags);
SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContext(void *handle, SRBGF_CloseFunType closeFun,
                                               SRBGF_WriteFunType writeFun);
// Null when the file cannot be opened or no memory is left for the context.
SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContextAttachedToFile2(const char *path, uint32_t flags);
SRBGF_HOUTPUTCONTEXT SRBGF_CreateOutputContextAttachedToFile(const char *path);
// Writes ENDF, closes the output and releases the context; read the error flag before.
void SRBGF_EndWritingOutputFile(SRBGF_HOUTPUTCONTEXT ctx);
// 1 after a failed write or close, or after a call that broke the writer's invariants, a failed
// allocation or a section too long for its 32-bit length (from then on nothing more is written).
int SRBGF_WasError(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_ResetErrorFlag(SRBGF_HOUTPUTCONTEXT ctx);
int SRBGF_IsInASCIIMode(SRBGF_HOUTPUTCONTEXT ctx);

// The buffer stack.
void SRBGF_PushOutputStreamBuffer(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PopOutputStreamBuffer(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PutToTopOutputStreamBuffer(SRBGF_HOUTPUTCONTEXT ctx, const void *data, int32_t length);
void SRBGF_PutToTopOutputStreamBuffer_EndOfLine(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_WriteIntegerToPreceedingBuffer(SRBGF_HOUTPUTCONTEXT ctx, int32_t value);
int32_t SRBGF_GetTopOutputStreamBufferLengthInBytes(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_SetTopClientStackCounter(SRBGF_HOUTPUTCONTEXT ctx, int32_t value);
void SRBGF_IncrementTopClientStackCounter(SRBGF_HOUTPUTCONTEXT ctx);
int32_t SRBGF_GetTopClientStackCounter(SRBGF_HOUTPUTCONTEXT ctx);
int32_t SRBGF_GetTopStackElementCounter(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_AutoClosePreviousSection(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_BeginOptionalSubsections(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_EndOptionalSubsections(SRBGF_HOUTPUTCONTEXT ctx);

// Elements.
void SRBGF_PutLiteral(SRBGF_HOUTPUTCONTEXT ctx, const char *fourCharacters);
void SRBGF_PutString(SRBGF_HOUTPUTCONTEXT ctx, const char *text);
void SRBGF_PutInteger(SRBGF_HOUTPUTCONTEXT ctx, int32_t value);
void SRBGF_PutFloat(SRBGF_HOUTPUTCONTEXT ctx, float value);
void SRBGF_PutCoordinate(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE value);
void SRBGF_PutStandardSectionProlog(SRBGF_HOUTPUTCONTEXT ctx, const char *tag);

int32_t ComputeSizeOfStringInFile(int32_t n);
int32_t SRBGF_SUBG_IsOdd(int32_t n);

// Sections.
void SRBGF_PutTITLSection(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PutENDFSection(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PutATRCSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, SRBGF_COORDINATE value);
void SRBGF_PutATRFSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, float value);
void SRBGF_PutATRISection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, int32_t value);
void SRBGF_PutATRSSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, const char *value);
void SRBGF_PutBKMPSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category, const char *fileName);
void SRBGF_PutDESLSection(SRBGF_HOUTPUTCONTEXT ctx, const char *text);
void SRBGF_PutDESSSection(SRBGF_HOUTPUTCONTEXT ctx, const char *text);
void SRBGF_PutMTRCSection(SRBGF_HOUTPUTCONTEXT ctx, const char *what, const char *units);
void SRBGF_PutPNTSSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category, SRBGF_COORDINATE location);
void SRBGF_PutSORCSection(SRBGF_HOUTPUTCONTEXT ctx, const char *text);
void SRBGF_PutWARNSection(SRBGF_HOUTPUTCONTEXT ctx, const char *text);
void SRBGF_PutPERSSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, const char *title,
                          const char *organization, const char *address, const char *phone, const char *fax,
                          const char *email);
void SRBGF_PutPROGSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, const char *fileName, float version);
void SRBGF_PutDATESection(SRBGF_HOUTPUTCONTEXT ctx, int32_t day, int32_t month, int32_t year);
void SRBGF_PutTIMESection(SRBGF_HOUTPUTCONTEXT ctx, int32_t hour, int32_t minute, int32_t second);
void SRBGF_PutGTSHSection(SRBGF_HOUTPUTCONTEXT ctx, float low, float high);
void SRBGF_PutHEADSection(SRBGF_HOUTPUTCONTEXT ctx, float heading);
void SRBGF_PutUTMCSection(SRBGF_HOUTPUTCONTEXT ctx, int32_t zone, float easting, float northing);
void SRBGF_PutZCRDSection(SRBGF_HOUTPUTCONTEXT ctx, float value, SRBGF_ZCRD_UNIT_ENUM unit);
void SRBGF_PutCARTSection(SRBGF_HOUTPUTCONTEXT ctx, float longitude, float latitude, float x, float y,
                          SRBGF_CART_UNIT_ENUM unit, float rotation);
void SRBGF_PutGRIDSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, int32_t ni, int32_t nj, float di,
                          float dj, SRBGF_GRID_UNIT_ENUM unit, SRBGF_COORDINATE origin, float rotation);
void SRBGF_GRID_PutGridPoint(SRBGF_HOUTPUTCONTEXT ctx, float value);
// Puts count grid values at once, exactly the bytes of SRBGF_GRID_PutGridPoint for each in turn.
void SRBGF_GRID_PutGridPoints(SRBGF_HOUTPUTCONTEXT ctx, const float *values, int32_t count);
// Puts count grid values, each narrowed to a float: the bytes of SRBGF_GRID_PutGridPoint for each in
// turn. In binary the values are only referred to, and read when their section leaves for the output,
// so that a large grid is not copied into the section's buffer: they must stay in place and unchanged
// until SRBGF_EndWritingOutputFile. In ASCII they are formatted at once.
void SRBGF_GRID_PutHeldGridPoints(SRBGF_HOUTPUTCONTEXT ctx, const double *values, int32_t count);
void SRBGF_PutSUBGSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name, const char *parentName, int32_t i0,
                          int32_t j0, int32_t ni, int32_t nj);
void SRBGF_SUBG_PutGridPoint(SRBGF_HOUTPUTCONTEXT ctx, float value);
void SRBGF_PutDPALSection(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_DPAL_PutDataPoint(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE location, float value);
void SRBGF_DPAL_DataPointsDone(SRBGF_HOUTPUTCONTEXT ctx);

void SRBGF_PutARESSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category);
void SRBGF_ARES_PutPoint(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_ARES_PointsDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PutLINSSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category);
void SRBGF_LINS_PutPoint(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_LINS_PointsDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PutPNTMSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category);
void SRBGF_PNTM_PutPoint(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_PNTM_PointsDone(SRBGF_HOUTPUTCONTEXT ctx);

void SRBGF_PutAREMSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category);
void SRBGF_AREM_BeginPoints(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_AREM_PutPoint(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_AREM_PointsDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_AREM_ClosedPolygonsDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PutLINMSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category);
void SRBGF_LINM_BeginPoints(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_LINM_PutPoint(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_LINM_PointsDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_LINM_ContinuousLinesDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_PutDAPYSection(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_DAPY_BeginPoints(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_DAPY_PutPoint(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_DAPY_PointsDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_DAPY_ClosedPolygonsDone(SRBGF_HOUTPUTCONTEXT ctx);

void SRBGF_PutATRTSection(SRBGF_HOUTPUTCONTEXT ctx, const char *name);
void SRBGF_ATRT_AddColumn(SRBGF_HOUTPUTCONTEXT ctx, const char *name, SRBGF_ATRT_COLTYPE_ENUM type);
void SRBGF_ATRT_ColumnsDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_ATRT_PutString(SRBGF_HOUTPUTCONTEXT ctx, const char *value);
void SRBGF_ATRT_PutInteger(SRBGF_HOUTPUTCONTEXT ctx, int32_t value);
void SRBGF_ATRT_PutFloat(SRBGF_HOUTPUTCONTEXT ctx, float value);
void SRBGF_ATRT_PutCoordinate(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE value);
void SRBGF_ATRT_RowDone(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_ATRT_TableDone(SRBGF_HOUTPUTCONTEXT ctx);

void SRBGF_PutLINCSection(SRBGF_HOUTPUTCONTEXT ctx, const char *category, SRBGF_LINC_UNIT_ENUM unit,
                          SRBGF_COORDINATE location, float heading);
void SRBGF_LINC_PutDSTRCommand(SRBGF_HOUTPUTCONTEXT ctx, float distance);
void SRBGF_LINC_PutDARRCommand(SRBGF_HOUTPUTCONTEXT ctx, float angle, float radius);
void SRBGF_LINC_PutDALACommand(SRBGF_HOUTPUTCONTEXT ctx, float heading, float radius);
void SRBGF_LINC_PutDARACommand(SRBGF_HOUTPUTCONTEXT ctx, float heading, float radius);
void SRBGF_LINC_PutDAPTCommand(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_LINC_PutDAPHCommand(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point, float heading);
void SRBGF_LINC_PutMSTRCommand(SRBGF_HOUTPUTCONTEXT ctx, float distance);
void SRBGF_LINC_PutMARRCommand(SRBGF_HOUTPUTCONTEXT ctx, float angle, float radius);
void SRBGF_LINC_PutMALACommand(SRBGF_HOUTPUTCONTEXT ctx, float heading, float radius);
void SRBGF_LINC_PutMARACommand(SRBGF_HOUTPUTCONTEXT ctx, float heading, float radius);
void SRBGF_LINC_PutMAPTCommand(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_LINC_PutMAPHCommand(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point, float heading);
void SRBGF_LINC_PutTNRLCommand(SRBGF_HOUTPUTCONTEXT ctx, float angle);
void SRBGF_LINC_PutTNAHCommand(SRBGF_HOUTPUTCONTEXT ctx, float heading);
void SRBGF_LINC_PutTRFPCommand(SRBGF_HOUTPUTCONTEXT ctx, SRBGF_COORDINATE point);
void SRBGF_LINC_PutTL90Command(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_LINC_PutTR90Command(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_LINC_PutT180Command(SRBGF_HOUTPUTCONTEXT ctx);
void SRBGF_LINC_CommandsDone(SRBGF_HOUTPUTCONTEXT ctx);
