// Window painting and nested message loops through whole programs: a small invalidated area
// repaints alone, a paint that arrives while a drawing glyph runs a nested loop shows grey until
// the running paint ends, a drawing fault is reported once until a paint succeeds, and a quit
// met by a nested loop ends every loop; a run of requested resizes is laid out once and painted.

#include "KVFTestSupport.h"

#include "KVF_ActionQueue.h"
#include "KVF_NullDrawableGlyph.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

namespace {

constexpr KVR_Color Red(255, 0, 0);
constexpr KVR_Color Blue(0, 0, 255);
constexpr uint32_t RedPixel = 0xFF0000, BluePixel = 0x0000FF, GreyPixel = 0x808080;

// A client of one colour that can run a nested loop or fail while it draws.
class ColourGlyph : public KVF_NullDrawableGlyph {
public:
    void DrawSelf(KVF_Canvas &canvas) override {
        canvas.Fill(GetBorderRect(), Colour);
        if (FailuresLeft > 0 && FailuresLeft--)
            throw KV_Exception("Draw Failed", "The picture could not be drawn.");
        if (RunNestedLoopOnce) {
            RunNestedLoopOnce = false;
            Note("nested-start");
            KVF_ApplicationInstance->PushMessageLoop();
            Note("nested-end");
        }
    }
    KVR_Color Colour = Red;
    // The next paints that fail; each fault invalidates the whole window, so a fault that never
    // ends would keep the window painting.
    int FailuresLeft = 0;
    bool RunNestedLoopOnce = false;
};

ColourGlyph *TheClient = nullptr;

void NoteReport(const KV_Exception &e, KV_ReportErrorLevelType) {
    Note(std::string("report:") + e.GetName().GetCharPtr());
}

ProgramScript ColourProgram(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) {
        TheClient = new ColourGlyph;
        app.SetClient(TheClient);
        KV_ReportError_RegisterCallbackFun(&NoteReport);
    };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    return script;
}

std::string PixelName(uint32_t p) {
    switch (p) {
    case RedPixel:
        return "red";
    case BluePixel:
        return "blue";
    case GreyPixel:
        return "grey";
    default:
        return "other";
    }
}

// The client's pixel at a point inside and at one outside the area (10, 10, 20, 20).
void NotePixels(const char *when) {
    const KVF_Point inside = TheClient->GlyphToClient(KVF_Point(15, 15));
    const KVF_Point outside = TheClient->GlyphToClient(KVF_Point(40, 40));
    Note(std::string(when) + PixelName(ClientPixel(inside.x, inside.y)) + "/" +
         PixelName(ClientPixel(outside.x, outside.y)));
}

void InvalidateSmallArea() {
    TheClient->InvalidateRect(TheClient->GlyphToClient(KVF_Rectangle(10, 10, 20, 20)));
    KeepGoing();
}

TEST(KVF_WindowPainting, SmallInvalidatedAreaRepaintsAlone) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = ColourProgram({[] {
                                                              NotePixels("start=");
                                                              TheClient->Colour = Blue;
                                                              InvalidateSmallArea();
                                                          },
                                                          [] {
                                                              NotePixels("after=");
                                                              KeepGoing();
                                                          }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "start=red/red;after=blue/red;");
}

TEST(KVF_WindowPainting, PaintDuringANestedLoopOfTheDrawingShowsGreyUntilThePaintEnds) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script =
                        ColourProgram({[] {
                                           TheClient->Colour = Blue;
                                           TheClient->RunNestedLoopOnce = true;
                                           InvalidateSmallArea();
                                       },
                                       [] {
                                           // Inside the nested loop: the system asks for a part of the
                                           // client.
                                           const KVF_Point p = TheClient->GlyphToClient(KVF_Point(30, 30));
                                           const RECT r{p.x, p.y, p.x + 20, p.y + 20};
                                           InvalidateRect(MainWindowHandle(), &r, FALSE);
                                           KeepGoing();
                                       },
                                       [] {
                                           const KVF_Point p = TheClient->GlyphToClient(KVF_Point(40, 40));
                                           Note("meanwhile=" + PixelName(ClientPixel(p.x, p.y)));
                                           KVF_ApplicationInstance->PopMessageLoop();
                                           KeepGoing();
                                       },
                                       [] {
                                           NotePixels("after=");
                                           KeepGoing();
                                       }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "nested-start;meanwhile=grey;nested-end;after=blue/blue;");
}

TEST(KVF_WindowPainting, DrawingFaultIsReportedOnceUntilAPaintSucceeds) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = ColourProgram({[] {
                                                              // Three paints fail in a row: one report.
                                                              TheClient->FailuresLeft = 3;
                                                              InvalidateSmallArea();
                                                          },
                                                          // The report shows in a message box: OK
                                                          // dismisses it.
                                                          [] { W32SI_TypeKey(VK_RETURN); },
                                                          [] {
                                                              Note("mended");
                                                              // After a good paint a new fault is news.
                                                              TheClient->FailuresLeft = 1;
                                                              InvalidateSmallArea();
                                                          },
                                                          [] { W32SI_TypeKey(VK_RETURN); },
                                                          [] {
                                                              NotePixels("after=");
                                                              KeepGoing();
                                                          }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;report:Draw Failed;mended;report:Draw Failed;after=red/red;stage8;");
}

TEST(KVF_MessageLoop, QuitMetByANestedLoopEndsEveryLoop) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = ColourProgram({[] {
                        // A modal loop runs from a handler; the main window goes while it runs.
                        TheClient->RunNestedLoopOnce = true;
                        InvalidateSmallArea();
                    }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "nested-start;stage8;stage9;nested-end;stage10;.*exit0;");
}

TEST(KVF_MessageLoop, AnErrorThrownOutOfANestedLoopGivesItsLevelBack) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            ProgramScript script = ColourProgram({[] {
                // A nested loop's idle pass fails; the error leaves the loop and is caught
                // beside it, as a handler that reports an error and goes on catches it.
                const int32_t outer = KVF_ApplicationInstance->GetNumberMessageLoopsActive();
                KVF_Application::AddIdleProcessingCallback(KVF_Application_IdleProcessingCallback([] {
                    KVF_Application::RemoveIdleProcessingCallback(
                        KVF_Application_IdleProcessingCallback([] { return false; }));
                    throw KV_Exception("Nested failure", "thrown inside the loop");
                    return false;
                }));
                try {
                    KVF_ApplicationInstance->PushMessageLoop();
                } catch (const KV_Exception &) {
                    Note("loops-added=" +
                         std::to_string(KVF_ApplicationInstance->GetNumberMessageLoopsActive() - outer));
                }
                KeepGoing();
            }});
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0), "stage7;loops-added=0;stage8;.*exit0;");
}

TEST(KVF_MessageLoop, QueuedActionsRunOnePerIdlePassAndTheIdleCallbackAfterThem) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    static int idleCalls = 0;
                    ProgramScript script = ColourProgram({[] {
                        for (int i = 1; i <= 3; ++i)
                            KVF_ActionQueue::QueueOnetimeAction(
                                KVF_ActionQueueCallback([] { Note("action"); }));
                        KVF_Application::AddIdleProcessingCallback(KVF_Application_IdleProcessingCallback([] {
                            Note("idle");
                            if (++idleCalls == 2)
                                KVF_Application::RemoveIdleProcessingCallback(
                                    KVF_Application_IdleProcessingCallback([] { return false; }));
                            return idleCalls < 2;
                        }));
                        KeepGoing();
                    }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;action;action;action;idle;idle;stage8;");
}

// A client painted blue with a red band across its top, as high as the band asks.
class BandedGlyph : public KVF_NullDrawableGlyph {
public:
    class Band : public KVF_NullDrawableGlyph {
    public:
        void UpdateMyDesiredSize() override {
            DesiredSize.SetHorizontal(10, 0, KVF_Glyph::GlyphSizeRequest::StretchableSize);
            DesiredSize.SetVerticallyRigid(Height);
        }
        void DrawSelf(KVF_Canvas &canvas) override { canvas.Fill(GetBorderRect(), Red); }
        int32_t Height = 10;
    };
    BandedGlyph() { AddChild(TheBand); }
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(100, 0, KVF_Glyph::GlyphSizeRequest::StretchableSize);
        DesiredSize.SetVertical(100, 0, KVF_Glyph::GlyphSizeRequest::StretchableSize);
    }
    void AcceptLayout() override {
        ++Layouts;
        LayoutChild(TheBand, KVF_Point(0, 0),
                    KVF_Point(BoundingBox.width, TheBand->GetDesiredSize().Natural.y));
    }
    void DrawSelf(KVF_Canvas &canvas) override { canvas.Fill(GetBorderRect(), Blue); }
    Band *TheBand = new Band;
    int Layouts = 0;
};

TEST(KVF_WindowPainting, RequestedResizesAreLaidOutOnceAndPainted) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    static BandedGlyph *client = nullptr;
                    static KVF_Point probe;
                    static int layoutsBefore = 0;
                    ProgramScript script;
                    script.AtStage4 = [](KVF_Application &app) {
                        client = new BandedGlyph;
                        app.SetClient(client);
                    };
                    script.Steps = {[] {
                                        probe = client->GlyphToClient(KVF_Point(5, 25));
                                        Note("before=" + PixelName(ClientPixel(probe.x, probe.y)));
                                        layoutsBefore = client->Layouts;
                                        for (int32_t height : {20, 30, 40}) {
                                            client->TheBand->Height = height;
                                            client->TheBand->RequestResize();
                                        }
                                        KeepGoing();
                                    },
                                    [] {
                                        // Read without a rectangle query, which would lay out.
                                        Note("after=" + PixelName(ClientPixel(probe.x, probe.y)));
                                        Note("layouts=" + std::to_string(client->Layouts - layoutsBefore));
                                        KeepGoing();
                                    },
                                    CloseMainWindowFromTheCloseBox};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "before=blue;after=red;layouts=1;");
}

} // namespace
