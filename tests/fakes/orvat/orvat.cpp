// The test stand-in for the outside acoustic model Orvat: started in the suite tree's "orvat/bin/",
// it knows the aircraft of the example list one folder up.

#include "FakeNoiseModel.h"

int main(int argc, char **argv) {
    const FakeNoiseModel orvat{"Orvat", "../Example Orvat Aircraft.txt", ReadQuotedAircraftList};
    return RunFakeNoiseModel(orvat, argc, argv);
}
