// Every stored value of the objects whose reader sets each value beside the stored one (the plot
// options, the spreadsheet settings, the groups, the metrics, the view state) and of the
// coordinate-system tokens, given an item of another kind (a number where a folder or a list
// stands, an empty folder where a number or a text does): the case file is refused naming the
// field and what the file holds, and read with unreadable values at their defaults the field is
// named.

#include "DravikTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_KeptFileParts.h"
#include "ExampleCaseFolder.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

KV_FileName Name(const std::string &path) {
    return KV_FileName(sondrel_test::ProgramText(path).c_str());
}

// A place in the case folder: the keys of folders and the places (from 1) in lists.
using Steps = std::vector<std::string>;

std::string Joined(const Steps &steps, size_t from) {
    std::string path;
    for (size_t i = from; i < steps.size(); ++i)
        path += (path.empty() ? "" : "/") + steps[i];
    return path;
}

// The item's parent (a folder or a list) and the item's step in it.
KV_RegistryItem *ItemAt(KV_RegistryFolder &root, const Steps &steps) {
    KV_RegistryItem *item = &root;
    for (const std::string &step : steps) {
        if (item->GetKind() == KV_RegistryItemKind::Folder)
            item = static_cast<KV_RegistryFolder *>(item)->FindItem(KV_String(step.c_str()));
        else if (item->GetKind() == KV_RegistryItemKind::Sequence)
            item = static_cast<KV_RegistryItemSequence *>(item)->GetItem(std::stoi(step) - 1);
        else
            return nullptr;
        if (!item)
            return nullptr;
    }
    return item;
}

void EveryPlace(const KV_RegistryItem &item, Steps &steps, std::vector<Steps> &places) {
    if (item.GetKind() == KV_RegistryItemKind::Folder) {
        const auto &folder = static_cast<const KV_RegistryFolder &>(item);
        for (auto it = folder.GetKeys(); it.IsValid(); it.Increment()) {
            steps.push_back(it.Value().GetCharPtr());
            places.push_back(steps);
            EveryPlace(*folder.FindItem(it.Value()), steps, places);
            steps.pop_back();
        }
    } else if (item.GetKind() == KV_RegistryItemKind::Sequence) {
        const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
        for (int32_t i = 0; i < sequence.GetNumItems(); ++i) {
            steps.push_back(std::to_string(i + 1));
            places.push_back(steps);
            EveryPlace(*sequence.PeekItem(i), steps, places);
            steps.pop_back();
        }
    }
}

// Puts an item of another kind at the place: a number for a folder or a list, an empty folder for
// a value.
void PutOtherKind(KV_RegistryFolder &root, const Steps &place) {
    const Steps parentSteps(place.begin(), place.end() - 1);
    KV_RegistryItem *parent = ItemAt(root, parentSteps);
    KV_RegistryItem *item = ItemAt(root, place);
    ASSERT_TRUE(parent && item);
    KV_RegistryItem *other = nullptr;
    if (item->GetKind() == KV_RegistryItemKind::Folder || item->GetKind() == KV_RegistryItemKind::Sequence) {
        auto *number = new KV_RegDouble;
        number->Value = 1.0;
        other = number;
    } else {
        other = new KV_RegistryFolder;
    }
    if (parent->GetKind() == KV_RegistryItemKind::Folder) {
        auto *folder = static_cast<KV_RegistryFolder *>(parent);
        folder->Delete(KV_String(place.back().c_str()));
        folder->AssumeOwnership(KV_String(place.back().c_str()), other);
    } else {
        auto *sequence = static_cast<KV_RegistryItemSequence *>(parent);
        const int32_t at = std::stoi(place.back()) - 1;
        // Rebuilt with the other item in its place.
        std::vector<KV_RegistryItem *> items;
        for (int32_t i = 0; i < sequence->GetNumItems(); ++i)
            items.push_back(i == at ? other : sequence->PeekItem(i)->Clone());
        sequence->Clear();
        for (KV_RegistryItem *element : items)
            sequence->AddItem(element);
    }
}

class CaseFileKinds : public ::testing::Test {
protected:
    fs::path Folder;
    void SetUp() override {
        Folder = fs::temp_directory_path() / ("dravik_case_kinds_" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }
};

TEST_F(CaseFileKinds, EveryStoredItemOfAnotherKindIsRefusedOrNamedWithItsDefault) {
    const KV_RegistryFolder example = ExampleCaseFolder();
    // The objects, and the coordinate-system tokens of the others.
    const Steps objects[] = {{"PlotOptions"},
                             {"Groups"},
                             {"Metrics"},
                             {"SpreadsheetAirspaceOpExportOptions"},
                             {"SpreadsheetAirspaceOpImportOptions"},
                             {"SpreadsheetExportOptions"},
                             {"SpreadsheetImportOptions"},
                             {"SpreadsheetStaticOpExportOptions"},
                             {"SpreadsheetStaticOpImportOptions"},
                             {"Contours", "ContourCoordinateSystem"}};
    const std::string path = (Folder / "kinds.xml").string();
    std::string unnamed;
    int32_t swept = 0;
    for (const Steps &object : objects) {
        std::vector<Steps> places;
        Steps steps = object;
        const KV_RegistryItem *top = ItemAt(const_cast<KV_RegistryFolder &>(example), object);
        ASSERT_NE(top, nullptr) << Joined(object, 0);
        EveryPlace(*top, steps, places);
        for (const Steps &place : places) {
            // The field is named from its object's folder, a list's object from its element: a
            // list's element itself is no field of an object.
            const bool list = top->GetKind() == KV_RegistryItemKind::Sequence;
            const size_t from = object.size() - (object.size() > 1 ? 1 : 0) + (list ? 1 : 0);
            if (place.size() <= from)
                continue;
            const std::string field = Joined(place, from);
            KV_RegistryFolder folder = example;
            PutOtherKind(folder, place);
            KVXREG_SaveFolderToFileInXMLFormat(Name(path), folder, Dravik_CaseDocumentTypeName,
                                               Dravik_CaseDocumentTypeUID);
            ++swept;
            std::string refused, kept;
            try {
                Dravik_Case aCase;
                Dravik_LoadCase(Name(path), aCase);
                if (aCase.GetKeptFileParts())
                    kept =
                        Dravik_DescribeUnknownFileParts(*aCase.GetKeptFileParts(), Name(path)).GetCharPtr();
            } catch (const KV_Exception &e) {
                refused = e.GetDescription().GetCharPtr();
            }
            Dravik_Case aCase;
            Dravik_CaseFileReadReport report;
            std::string named;
            try {
                Dravik_LoadCase(Name(path), aCase, &report, Dravik_UnreadableValues::TakeDefaults);
                if (!report.RepairedValues.empty())
                    named = Dravik_DescribeRepairedValues(report, Name(path)).GetCharPtr();
            } catch (const KV_Exception &e) {
                named = std::string("refused: ") + e.GetDescription().GetCharPtr();
            }
            // A list's element may be named by the element the list is read wrong at first.
            const bool element = std::isdigit(static_cast<unsigned char>(place.back()[0])) != 0;
            const std::string namedAs =
                element ? "\"" + field.substr(0, field.rfind('/') + 1) : "\"" + field + "\"";
            const bool refusedAndNamed =
                refused.find(namedAs) != std::string::npos && named.find(namedAs) != std::string::npos;
            // A field the object writes only when it holds more than its default is read, and the
            // item kept as stored and named as a part Dravik does not know.
            const bool keptAndNamed = refused.empty() && kept.find(Joined(place, from)) != std::string::npos;
            if (!refusedAndNamed && !keptAndNamed)
                unnamed += Joined(place, 0) + ";";
        }
    }
    EXPECT_GT(swept, 100);
    EXPECT_EQ(unnamed, "");
}

} // namespace
