// Stands in for the file-time tool: records its call and succeeds.

#include "FakeToolRecord.h"

int main(int argc, char **argv) {
    RecordCall("file-time-tool", argc, argv);
    return argc == 4 ? 0 : 2;
}
