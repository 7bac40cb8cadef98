/*
 * Builds the result grid file in memory as a nested sequence of tagged sections, then puts it on
 * disk through a replacement file. TESSAM_GridBytes passes one SectionWriter through the helpers,
 * and the bytes follow the call order, so moving a call moves its section in the file.
 * siteSections has to run before the tracks, because the runway headings it returns give the
 * tracks their start direction. GRIDOUT checks the levels first, since gridSection writes them out
 * without looking at their values.
 */
#include "TESSAM_GridFile.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <SRGF_Tags.h>

#include <GridFile_SectionWriter.h>

#include <fortrt.h>

#include <Metric_Support.h>
#include <ModelCommon_Angles.h>
#include <ModelCommon_Limits.h>
#include <cmath>
#include <cstdio>

namespace tessam {

namespace {

using gridfile::SectionWriter;

// Ends each line with a newline, the last one included; an empty list gives an empty string.
std::string block(const std::vector<std::string> &lines) {
    std::string s;
    for (const std::string &l : lines)
        s += l + '\n';
    return s;
}

// The reference follows the value as a literal: callers pass FAGL for points of interest and FMSL
// for navaids, pads, runways and the flight path.
void zcrd(SectionWriter &w, double z, const char *ref) {
    w.open(SRGF_Tags::ZCRD);
    w.real(z);
    w.literal(ref);
    w.close();
}

// Sets no width itself: callers pad identifiers to 10 characters and map texts to 60, while the
// flight path labels go out as built.
void dess(SectionWriter &w, const std::string &text) {
    w.open(SRGF_Tags::DESS);
    w.text(text);
    w.close();
}

// Takes a single description or the multi-line text that block builds.
void desl(SectionWriter &w, const std::string &text) {
    w.open(SRGF_Tags::DESL);
    w.text(text);
    w.close();
}

// A point feature with its height, identifier and description.
void point(SectionWriter &w, const char *category, double x, double y, double z, const char *reference,
           const std::string &id, const std::string &descr) {
    // The height, identifier and description are nested sections, so they must be written before
    // the close that ends this one.
    w.open(SRGF_Tags::PNTS);
    w.text(category);
    w.real(x);
    w.real(y);
    zcrd(w, z, reference);
    dess(w, fixedWidth(id, 10));
    desl(w, descr);
    w.close();
}

// Heights go out as FMSL whatever the category; points of interest call point directly because
// they need FAGL and a narrower description.
void site(SectionWriter &w, const char *category, const TESSAM_Site &s) {
    point(w, category, s.x, s.y, s.z, SRGF_Tags::FMSL, s.id, fixedWidth(s.descr, 42));
}

// The source section: run and operations files, the program, when it ran, the case and airfield
// texts.
void sourceSection(SectionWriter &w, const TESSAM_Run &r, const TESSAM_Case &c, const int start[6]) {
    w.open(SRGF_Tags::SORC);
    w.text("Model");
    {
        std::string topo = r.topoSwitch, elv = r.elvFile, imp = r.impFile;
        // A topography switch of fewer than four characters after trimming, or one that starts
        // with a control character, counts as not given. It is then written as IGNORETOP with both
        // terrain file names blank. The length test comes first, so topo[0] is read only when the
        // text has characters.
        if (trimRight(topo).size() < 4 || static_cast<unsigned char>(topo[0]) < 32) {
            topo = "IGNORETOP ";
            elv = imp = std::string(12, ' ');
        }
        std::vector<std::string> lines = {
            "RUNF " + fixedWidth(r.runfilename, 12) + " " + fixedWidth(r.runDate, 11) + " " +
                fixedWidth(r.runTime, 8),
            "OPSF " + fixedWidth(r.opsfil, 12) + " " + fixedWidth(c.header.date, 11) + " " +
                fixedWidth(c.header.time, 8),
            fixedWidth(topo, 10) + " " + fixedWidth(elv, 12) + " " + fixedWidth(imp, 12)};
        for (const std::string &d : r.descr)
            lines.push_back(fixedWidth(d, 60));
        desl(w, block(lines));
    }
    w.open(SRGF_Tags::PROG);
    w.text("TESSAM");
    w.text("tessam73.exe");
    w.real(7.3);
    w.close();
    w.open(SRGF_Tags::DATE);
    // The start array runs day, month, year, hour, minute, second: the first three fill DATE and
    // the last three TIME.
    w.integer(start[0]);
    w.integer(start[1]);
    w.integer(start[2]);
    w.close();
    w.open(SRGF_Tags::TIME);
    w.integer(start[3]);
    w.integer(start[4]);
    w.integer(start[5]);
    w.close();
    {
        std::vector<std::string> lines = {fixedWidth(c.header.title, 60)};
        // Bounded by the stated count and by the lines really stored, so a count that is too large
        // cannot read past the vector.
        for (int i = 0; i < c.header.nDescr && i < static_cast<int>(c.header.descr.size()); ++i)
            lines.push_back(fixedWidth(c.header.descr[static_cast<size_t>(i)], 60));
        desl(w, block(lines));
        lines = {fixedWidth(c.airfield.name, 60)};
        // The count is held as a real number; adding 0.1 before truncation keeps a value just
        // below a whole number from losing a line. For example, 2.95 gives 3, while 2.5 still
        // gives 2.
        const int n = static_cast<int>(c.airfield.nDescr + 0.1);
        for (int i = 0; i < n && i < static_cast<int>(c.airfield.descr.size()); ++i)
            lines.push_back(fixedWidth(c.airfield.descr[static_cast<size_t>(i)], 60));
        desl(w, block(lines));
    }
    w.close();
}

// The metric, the airfield's place and the background maps.
void placeSections(SectionWriter &w, const TESSAM_Run &r, const TESSAM_Case &c, double rotation) {
    w.open(SRGF_Tags::MTRC);
    w.text("Aircraft Noise");
    w.text(fixedWidth(r.metric, 9));
    w.close();

    w.open(SRGF_Tags::CART);
    // Longitude and latitude are stored with a hemisphere letter and written signed: west and
    // south become negative, any other letter leaves the value as stored.
    w.real(c.airfield.lonHem == 'W' ? -c.airfield.lon : c.airfield.lon);
    w.real(c.airfield.latHem == 'S' ? -c.airfield.lat : c.airfield.lat);
    w.real(c.airfield.x);
    w.real(c.airfield.y);
    w.literal(SRGF_Tags::FEET);
    w.real(rotation);
    w.close();

    for (const TESSAM_MapFile &m : r.maps) {
        w.open(SRGF_Tags::BKMP);
        w.text(fixedWidth(m.path, 60));
        w.text(fixedWidth(m.text2, 60));
        dess(w, fixedWidth(m.text1, 60));
        w.close();
    }
}

// The single event's flight path, one point per path step with its weight.
void flightPathSections(SectionWriter &w, const TESSAM_FlightWork &f) {
    // The path arrays are used from index 1, so element 0 is not written, and a path of zero steps
    // writes no sections.
    for (int i = 1; i <= f.ns; ++i) {
        const size_t k = static_cast<size_t>(i);
        w.open(SRGF_Tags::PNTS);
        w.text("FLITPATH");
        w.real(f.mx[k]);
        w.real(f.my[k]);
        zcrd(w, f.mz[k], SRGF_Tags::FMSL);
        const double z = std::round(f.mz[k]);
        char label[16];
        // The label has four places for the height, so a rounded value outside -999 to 9999 is
        // shown as asterisks. A height of 1234.6 gives 1235, and -1200 gives the asterisks. The
        // exact height is already in the section above.
        if (std::fabs(z) > 9999 || z < -999)
            std::snprintf(label, sizeof label, "Z=  ****");
        else
            std::snprintf(label, sizeof label, "Z=  %4d", static_cast<int>(z));
        dess(w, label);
        // The weight is an attribute nested in the point's own section, hence the two closes in a
        // row.
        w.open(SRGF_Tags::ATRF);
        w.text("FLPPL=");
        w.real(f.mweight[k]);
        w.close();
        w.close();
    }
}

// The points of interest, navigational aids, runways and pads; returns each runway's heading
// (index 1 on), from which the tracks start.
std::vector<double> siteSections(SectionWriter &w, const TESSAM_Case &c) {
    for (int i = 1; i <= c.nPoints; ++i) {
        const TESSAM_Point &pt = c.points[static_cast<size_t>(i)];
        point(w, "Point of Interest", pt.x, pt.y, pt.z, SRGF_Tags::FAGL, pt.id, fixedWidth(pt.descr, 36));
    }
    for (int i = 1; i <= c.nNavaids; ++i)
        site(w, "Navigational Aid", c.navaids[static_cast<size_t>(i)]);
    // One element more than there are runways, so that a runway's own index addresses its heading;
    // element 0 stays unused.
    std::vector<double> rwyHeading(static_cast<size_t>(c.nRunways) + 1, 0.0);
    for (int i = 1; i <= c.nRunways; ++i) {
        const TESSAM_Runway &rw = c.runways[static_cast<size_t>(i)];
        w.open(SRGF_Tags::LINS);
        w.text("Runway");
        w.integer(2);
        w.real(rw.x1);
        w.real(rw.y1);
        w.real(rw.x2);
        w.real(rw.y2);
        // A runway carries one height, the mean of its two ends: 100 and 120 are written as 110.
        zcrd(w, 0.5 * (rw.z1 + rw.z2), SRGF_Tags::FMSL);
        w.open(SRGF_Tags::ATRF);
        w.text("WIDTH");
        w.real(rw.width);
        w.close();
        dess(w, fixedWidth(rw.id, 10));
        w.close();
        // Turns the mathematical angle, counter-clockwise from the x axis, into a heading
        // clockwise from the y axis. A runway along +x gives 90, one along +y gives 0, and one
        // along -x gives -90, which trackSection later brings to 270.
        rwyHeading[static_cast<size_t>(i)] =
            90.0 - std::atan2(rw.y2 - rw.y1, rw.x2 - rw.x1) * model::kDegreesPerRadian7;
    }
    for (int i = 1; i <= c.nVtolPads; ++i)
        site(w, "VTOL Pad", c.vtolPads[static_cast<size_t>(i)]);
    for (int i = 1; i <= c.nStaticPads; ++i)
        site(w, "Static Pad", c.staticPads[static_cast<size_t>(i)]);
    return rwyHeading;
}

// Where track i starts and its base heading: its runway's threshold, else the VTOL pad it names.
void trackStart(TESSAM_Program &p, int i, const std::vector<double> &rwyHeading, double &x, double &y,
                double &base) {
    const TESSAM_Case &c = p.cs;
    const TESSAM_Track &t = c.tracks[static_cast<size_t>(i)];
    // An arrival is tied to the runway named in secId, the other track types to the one in rwyId.
    const std::string &want = t.type == kArrival ? t.secId : t.rwyId;
    const int found = TESSAM_FindById(c.runways, c.nRunways, want);
    if (found) {
        x = c.runways[static_cast<size_t>(found)].x1;
        y = c.runways[static_cast<size_t>(found)].y1;
        base = rwyHeading[static_cast<size_t>(found)];
        return;
    }
    int pad = 0;
    // Reached when no runway matched. Either identifier may name the pad, and the search ends at
    // the first pad that fits.
    for (int k = 1; k <= c.nVtolPads && !pad; ++k) {
        const std::string &id = c.vtolPads[static_cast<size_t>(k)].id;
        if (id == t.rwyId || id == t.secId)
            pad = k;
    }
    // The console lines name the track and both identifiers, because the error text itself does
    // not say which track failed.
    if (!pad) {
        if (p.out) {
            p.out->console("Can't match " + t.rwyId + " or " + t.secId);
            p.out->console("Flight track #" + std::to_string(i));
        }
        ERRMSG(p, kComputeError, 0, "GRD file must have a runway or VTOL pad");
    }
    x = c.vtolPads[static_cast<size_t>(pad)].x;
    y = c.vtolPads[static_cast<size_t>(pad)].y;
    // A pad has no direction of its own, so the base heading comes from the track's pad heading
    // plus the airfield's declination.
    base = c.airfield.declination + t.padHeading;
}

// One flight track as a line of commands from its start, with its type, runway and comments.
void trackSection(SectionWriter &w, TESSAM_Program &p, int i, const std::vector<double> &rwyHeading) {
    const TESSAM_Run &r = p.run;
    const TESSAM_Track &t = p.cs.tracks[static_cast<size_t>(i)];
    double x = 0, y = 0, base = 0;
    trackStart(p, i, rwyHeading, x, y, base);
    // An arrival track is laid out from the threshold outwards, against the direction of landing,
    // so its heading is reversed. A base of 90 gives -90, which the next step turns into 270.
    double heading = t.type == kArrival ? base - 180.0 : base;
    if (heading < 0)
        heading += 360.0;
    const char *category = "Flight Track";
    // The selected track of a single event is tested first, so it takes precedence over the ALM
    // marking.
    if (r.singleEvent && i == r.selTrack)
        category = "SEL Track ON";
    else if (r.metric.compare(0, Metric_TessamWords::ALM.size(), Metric_TessamWords::ALM) == 0 &&
             i == r.almTrack)
        category = "ALM Track ON";
    w.open(SRGF_Tags::LINC);
    w.text(category);
    w.literal(SRGF_Tags::FEET);
    w.real(x);
    w.real(y);
    w.real(heading);
    w.integer(t.nSegments);
    for (int s = 0; s < t.nSegments; ++s) {
        const double angle = t.angle[static_cast<size_t>(s)];
        // A turn of at most 0.1 in either direction is written as a straight segment and its angle
        // is dropped; a larger one keeps its sign and is written as an arc, angle first.
        if (std::fabs(angle) > 0.1) {
            w.literal(SRGF_Tags::DARR);
            w.real(angle);
            w.real(t.value[static_cast<size_t>(s)]);
        } else {
            w.literal(SRGF_Tags::DSTR);
            w.real(t.value[static_cast<size_t>(s)]);
        }
    }
    dess(w, fixedWidth(t.id, 10));
    const char *typeName = t.type == kArrival     ? "Arrival"
                           : t.type == kPattern   ? "Closed Pattern"
                           : t.type == kDeparture ? "Departure"
                                                  : "Interfacility";
    std::vector<std::string> lines = {fixedWidth(typeName, 14), fixedWidth(t.rwyId, 10),
                                      fixedWidth(t.secId, 10)};
    for (int k = 0; k < t.nComments; ++k)
        lines.push_back(fixedWidth(t.comments[static_cast<size_t>(k)], 60));
    desl(w, block(lines));
    w.close();
}

// The computed levels, column by column.
void gridSection(SectionWriter &w, const TESSAM_Program &p, double rotation) {
    const TESSAM_Run &r = p.run;
    w.open(SRGF_Tags::GRID);
    w.text("TSAMGRID");
    w.integer(p.grid.nx);
    w.integer(p.grid.ny);
    w.real(r.dx);
    w.real(r.dy);
    w.literal(SRGF_Tags::FEET);
    w.real(r.xmin);
    w.real(r.ymin);
    w.real(rotation);
    // Column by column, each from its first row: the layer's own order.
    w.reals(p.grid.layer1.data(), p.grid.nodes());
    w.close();
}

} // namespace

// Walks the whole case without touching the disk. The program is not const because an unmatched
// track is reported through ERRMSG and the console.
std::string TESSAM_GridBytes(TESSAM_Program &p, const int start[6]) {
    const TESSAM_Run &r = p.run;
    const TESSAM_Case &c = p.cs;
    SectionWriter w;
    w.title(2, 21);
    sourceSection(w, r, c, start);
    // The sign comes from the letter alone, whatever sign the stored declination has: W gives a
    // positive rotation, anything else a negative one. Map placement and grid share this value, so
    // they stay aligned.
    const double rotation = r.declLetter == 'W' ? std::fabs(r.declination) : -std::fabs(r.declination);
    placeSections(w, r, c, rotation);
    // The flight path arrays describe one event, so they are written for ALM and single-event runs
    // and left out otherwise.
    if (r.metric.compare(0, Metric_TessamWords::ALM.size(), Metric_TessamWords::ALM) == 0 || r.singleEvent)
        flightPathSections(w, p.fw);
    const std::vector<double> rwyHeading = siteSections(w, c);
    for (int i = 1; i <= c.nTracks; ++i)
        trackSection(w, p, i, rwyHeading);
    gridSection(w, p, rotation);
    w.empty(SRGF_Tags::ENDF);
    return w.bytes();
}

void GRIDOUT(TESSAM_Program &p, const int start[6]) {
    // A node that is not a level (NaN or +infinity) would reach the plotter and the editor as if it
    // were one: the run stops before anything is written.
    const std::vector<double> &levels = p.grid.layer1;
    const size_t bad = model::FirstNotALevel(levels);
    // An index equal to the size means that no bad level was found; the test on ny protects the
    // divisions below.
    if (bad < levels.size() && p.grid.ny > 0) {
        const size_t ny = static_cast<size_t>(p.grid.ny);
        // The layer runs column by column, so the quotient by ny is the column and the remainder
        // the row, both shown from 1. With ny = 5, index 13 is node (3, 4).
        ERRMSG(p, kComputeError, 0,
               "The level at grid node (" + std::to_string(bad / ny + 1) + ", " +
                   std::to_string(bad % ny + 1) + ") is " + model::Shown(levels[bad]) +
                   "; the grid file is not written.");
    }
    // Built completely before the unit is opened, so a track error stops the run with the file on
    // disk untouched.
    const std::string bytes = TESSAM_GridBytes(p, start);
    std::string path = trimRight(p.run.ioPath) + trimRight(p.run.gridFile);
    for (char &ch : path)
        if (ch == '\\')
            ch = '/';
    // Written beside the final name and renamed over it, so that a failed write leaves no
    // half-written grid for the editor or the plotter to read.
    fortrt::OpenSpec spec;
    spec.action = fortrt::Action::Write;
    spec.access = fortrt::Access::Stream;
    bool ok = fortrt::open_replacement(kUnitGrid, path, spec) == fortrt::OK;
    // A failed write drops the replacement, and the commit is tried only after a full write.
    // Failures to open, write or commit all end in the same error below.
    if (ok && fortrt::write_bytes(fortrt::iostat, kUnitGrid, bytes.data(), bytes.size()) != fortrt::OK) {
        fortrt::abandon_replacement(kUnitGrid);
        ok = false;
    } else if (ok) {
        ok = fortrt::commit_replacement(kUnitGrid) == fortrt::OK;
    }
    if (!ok)
        ERRMSG(p, kComputeError, 0, "Cannot write the grid file " + path);
}

} // namespace tessam
