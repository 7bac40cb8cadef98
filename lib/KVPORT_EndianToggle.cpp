#include "KVPORT_EndianToggle.h"

#include <cstring>

namespace {

template <class T> T Reverse(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i) {
        const unsigned char b = bytes[i];
        bytes[i] = bytes[sizeof(T) - 1 - i];
        bytes[sizeof(T) - 1 - i] = b;
    }
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

short KVPORT_EndianToggle(short value) {
    return Reverse(value);
}
unsigned short KVPORT_EndianToggle(unsigned short value) {
    return Reverse(value);
}
int32_t KVPORT_EndianToggle(int32_t value) {
    return Reverse(value);
}
uint32_t KVPORT_EndianToggle(uint32_t value) {
    return Reverse(value);
}
unsigned char KVPORT_EndianToggle(unsigned char value) {
    return value;
}
float KVPORT_EndianToggle(float value) {
    return Reverse(value);
}
double KVPORT_EndianToggle(double value) {
    return Reverse(value);
}
