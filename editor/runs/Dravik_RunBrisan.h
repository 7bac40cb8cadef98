#pragma once
// The "Run Brisan" step of a scenario run: the gunnery noise of the scenario's attack runs, computed
// attack run by attack run with the gunnery models and combined into the scenario's Brisan grid.
//
// One attack run is prepared in the Brisan folder, which must be the current folder: the attack
// profile for the run-definition program Quorlin, Quorlin's run with the test of the probability
// file it writes, and the input deck that Brisan and Felmark read. Every file name without a folder
// is relative to the Brisan folder.

#include "KV_FileName.h"
#include "KV_Map.h"
#include "KV_String.h"

#include <functional>

class Dravik_Case;
class Dravik_Chunk_AttackRun;
class Dravik_MessageSetGenerator;

// Computes the scenario's attack runs, each from the scenario cache folder when result reuse is on
// and its cached grids are whole, else with Quorlin, Brisan and (unless subsonic) Felmark, and writes
// the scenario's Brisan grid under the name given: for CDNL the energies of the attack runs' CSEL
// grids weighted by their rounds and time-of-day split, for Peak the maximum of their peak grids.
// Every failure throws a KV_Exception; a cancel passes through.
void Dravik_RunBrisan(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages,
                      const KV_String &scenarioSuffix, const KV_FileName &brisanGridFile);

// The attack profile of one attack run, 16 lines ending in carriage return and line feed, naming the
// terrain grids and the receiver file given and the noise source file of the (substitution-resolved)
// aircraft and munition. Throws "Missing Brisan Noise Source File" when the source file is not in the
// Brisan sources folder; the lines written before stay.
void CreateAirGunneryProfileFile(KV_String profileFile, const Dravik_Chunk_AttackRun *attackRun,
                                 Dravik_Case &aCase, const KV_String &elevationFile,
                                 const KV_String &impedanceFile, const KV_String &receiverFile);
// Runs Quorlin on the profile and tests the probability file it leaves: it must exist and hold both
// "Noise not computed yet!" and "Number of probability points:". Quorlin's scratch file
// "tempprob.tmp" is deleted whatever it left. A failure throws "Error Occurred Running" Quorlin.
void RunQuorlin(const KV_String &profileFile, const KV_String &probabilityFile);
// The input deck of Brisan and Felmark, 7 lines: the probability file, Brisan's output grid, the
// case grid's point counts, the weather to use and the noise calculation cutoff.
void CreateInputDeckFile(const KV_String &deckFile, Dravik_Case &aCase, const KV_String &probabilityFile,
                         const KV_String &outputGridFile);

// Computes one attack run: defines it with Quorlin, runs Brisan and, unless the munition is
// subsonic, Felmark on the deck, and leaves under the result names the Brisan CSEL grid, its derived
// peak grid, the two Felmark grids (removed for a subsonic munition) and a copy of the probability
// file. The first seven names after the case are the temporary files in the Brisan folder.
void RunBrisanOnAttackRun(const Dravik_Chunk_AttackRun *attackRun, bool munitionIsSubsonic,
                          Dravik_Case &aCase, const KV_String &elevationFile, const KV_String &impedanceFile,
                          const KV_String &receiverFile, const KV_String &probabilityFile,
                          const KV_String &deckFile, const KV_String &brisanGridFile,
                          const KV_String &felmarkGridFile, const KV_String &felmarkPeakGridFile,
                          const KV_String &resultBrisanGridFile, const KV_String &resultBrisanPeakGridFile,
                          const KV_String &resultFelmarkGridFile, const KV_String &resultFelmarkPeakGridFile,
                          const KV_FileName &resultProbabilityFile);

// The factor an attack run's CSEL energy is weighted by: rounds per operating day over the normalising
// exposure, times the day, evening and night weights of its split (evening counting as day with two
// daily periods). Days must be positive.
double Dravik_BrisanWeightingFactor(double rounds, double days, bool threePeriods, double percentEvening,
                                    double percentNight);

// Whether the munitions of each Brisan noise source file are subsonic, kept by the file's name
// (without folder) for the table's life, so that each file is read at most once however many
// attack runs name it. A file is read through the reader, which gives its text; the gunnery run's
// one table, which lives for the program run, reads the file system.
class Dravik_BrisanSubsonicFlagTable {
public:
    using ReaderType = std::function<KV_String(const KV_FileName &)>;
    explicit Dravik_BrisanSubsonicFlagTable(ReaderType reader);

    // The flag of the source file named: the one kept, or else the file that locate gives (it
    // throws when there is none) read for its first line that begins "n_mach -", whose value
    // without its blanks is "0" exactly for a subsonic munition ("0.0" is supersonic). Throws
    // "Missing n_mach Parameter in Brisan Noise Source File" when no such line holds a value.
    bool IsSubsonic(const KV_String &sourceName, const std::function<KV_FileName()> &locate);

private:
    ReaderType Reader;
    KV_Map<KV_String, bool> Flags;
};
