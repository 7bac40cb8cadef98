// The test stand-in for the outside acoustic model Kaldo: started in the suite tree's "kaldo/", it
// knows the aircraft of the list beside it.

#include "FakeNoiseModel.h"

int main(int argc, char **argv) {
    const FakeNoiseModel kaldo{"Kaldo", "Kaldo Aircraft.txt", ReadColumnAircraftList};
    return RunFakeNoiseModel(kaldo, argc, argv);
}
