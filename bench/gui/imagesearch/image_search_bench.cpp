// Times the image selection's keyword search over a set of named 16 x 16 images (5,000 unless
// given): the dropdown's list loaded by a search of one word that a third of the images match, of
// two words, and with no words (every image again), each beside the same scoring and ordering of
// the same keyword texts in plain standard strings, so the ratio is the cost of the list rows and
// their bitmaps over the search itself.
//
//   image_search_bench [images]

#include "KVF_ImageSelectionGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <w32_kernel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Repeats = 5;

double Milliseconds(const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Repeats; ++i)
        f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           Repeats;
}

const char *const Kinds[] = {"runway", "taxiway", "apron"};

std::string NameOf(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Marker %05d", i);
    return name;
}

std::string KeywordsOf(int i) {
    return std::string(Kinds[i % 3]) + " light";
}

// The peer: the same words scored over upper-case copies of the keyword texts and ordered alike.
size_t PeerSearch(const std::vector<std::string> &texts, const std::vector<std::string> &words) {
    struct Candidate {
        int Index;
        int Score;
    };
    std::vector<Candidate> chosen;
    for (size_t i = 0; i < texts.size(); ++i) {
        int score = 0;
        for (const std::string &w : words)
            if (texts[i].find(w) != std::string::npos)
                score += 10 + (texts[i].find(" " + w + " ") != std::string::npos ? 5 : 0) +
                         (texts[i].find(" " + w) != std::string::npos ? 1 : 0);
        if (words.empty() || score > 0)
            chosen.push_back({int(i), score});
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Candidate &a, const Candidate &b) { return a.Score > b.Score; });
    return chosen.size();
}

} // namespace

int main(int argc, char **argv) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

    KVF_ImageSelectionGlyph control;
    control.SetKeywordSearchMode(true);
    KVIMG_Image image(KVIMG_Size(16, 16), 24);
    image.SetToColor(KVR_Color(0, 0, 200));
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) {
        control.AddImage(image, NameOf(i).c_str(), KeywordsOf(i).c_str());
        std::string text = " " + NameOf(i) + " " + KeywordsOf(i) + " ";
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        texts.push_back(text);
    }
    KVF_Glyph *tree = nullptr;
    const double openMs = Milliseconds([&] {
        delete tree;
        tree = control.CreateDropdownGlyphTree();
    });
    auto *dropdown = static_cast<KVF_ImageSelectionDropdownGlyph *>(tree);
    std::printf("%d images: open the dropdown (every image listed)   %9.2f ms\n", n, openMs);

    const struct {
        const char *typed;
        std::vector<std::string> words;
    } searches[] = {
        {"runway", {"RUNWAY"}},
        {"runway 12", {"RUNWAY", "12"}},
        {"", {}},
    };
    for (const auto &s : searches) {
        const double listMs = Milliseconds([&] { dropdown->LoadDropdownList(s.typed); });
        size_t peerCount = 0;
        const double peerMs = Milliseconds([&] { peerCount = PeerSearch(texts, s.words); });
        std::printf(
            "search \"%s\": %ld rows listed %9.2f ms; peer (std::string) %zu rows %8.3f ms; ratio %.1f\n",
            s.typed, dropdown->GetList()->GetNumVisibleElements(), listMs, peerCount, peerMs,
            listMs / peerMs);
    }
    delete tree;
    return 0;
}
