// The history event page: the event's type (and for an event the analyst writes down, its own
// type name), its date and time, notes and contact, and its groups. The user event name row shows
// only while "User-Defined Event" is chosen; saving another type clears the stored name.

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_HistoryEventType.h"
#include "Dravik_RowsView.h"
#include "Dravik_View.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_DropdownDateGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextDateAndTimeGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_DateAndTime.h"

#include <vector>

namespace {

using Event = Dravik_Chunk_HistoryEvent;

// The event's type names; the case reader turns a type it does not know into a user-defined event.
std::vector<KV_String> EventTypeNames() {
    // The names are in the order of the enumeration, from 0 up, so the position in the dropdown
    // equals the type's value. UpdateDynamicViewState relies on this when it compares the chosen
    // index with a type.
    std::vector<KV_String> names;
    for (int32_t type = 0; type < Dravik_HistoryEventType_Num; ++type)
        names.push_back(Dravik_HistoryEventTypeToUserName(static_cast<Dravik_HistoryEventTypeType>(type)));
    return names;
}

// Binds an event's fields to rows and puts four of them on two shared lines: type with user event
// name, and date with time. What is on screen decides whether the name box shows, but the type
// already saved decides whether the name is kept.
class Dravik_View_HistoryEvent : public Dravik_RowsView<Event> {
public:
    explicit Dravik_View_HistoryEvent(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
        EventType = &Rows.Add("Event T&ype", Dravik_StoredChoiceRow(EventTypeNames()), &Event::GetEventType,
                              &Event::SetEventType)
                         .Within();
        // Saved after the type: another type clears the stored name.
        UserEventName = &Rows.Add("      User Event Name  ", KVF_TextRow(),
                                  KVF_RowField<Event, KV_String>{
                                      [](const Event &event) { return event.GetUserEventTypeName(); },
                                      [](Event &event, const KV_String &name) {
                                          // Looks at the type stored in the event, which the row
                                          // above has just saved. If the type changes from
                                          // user-defined to another while the box still holds
                                          // "Audit", an empty name is stored.
                                          event.SetUserEventTypeName(event.GetEventType() ==
                                                                             Dravik_HistoryEvent_UserDefined
                                                                         ? name
                                                                         : KV_String());
                                      }})
                             .Within();
        Rows.Place([this](Dravik_TableRowLayout &layout) { AddEventTypeLine(layout.AccessCreator()); });
        // Date and time are two rows over one stored point in time. They have the same label text,
        // and the line placed below shows it once.
        auto &date = Rows.Add("&Date/Time", KVF_CustomRow<KVF_DropdownDateGlyph>([] {
                                  return new KVF_DropdownDateGlyph(KV_Date::GetCurrentLocalDate());
                              }),
                              KVF_RowField<Event, KV_Date>{
                                  [](const Event &event) { return event.GetEventTime().GetDate(); },
                                  [](Event &event, const KV_Date &d) {
                                      // Joins the new date to the time already stored. With the
                                      // 5th at 14:30 stored, choosing the 6th gives the 6th at
                                      // 14:30; the time row then reads that date back and changes
                                      // only the time. Neither setter may build the whole value
                                      // from its own control, or it would wipe the other half.
                                      event.SetEventTime(KV_PointInTime(d, event.GetEventTime().GetTime()));
                                  }})
                         .Within();
        auto &time = Rows.Add("&Date/Time", KVF_CustomRow<KVF_TextTimeGlyph>([] {
                                  return new KVF_TextTimeGlyph(KV_Time(0, 0, 0, 0),
                                                               KVF_TextTimeGlyph::Format_24Hour |
                                                                   KVF_TextTimeGlyph::Format_Seconds);
                              }),
                              KVF_RowField<Event, KV_Time>{
                                  [](const Event &event) { return event.GetEventTime().GetTime(); },
                                  [](Event &event, const KV_Time &t) {
                                      event.SetEventTime(KV_PointInTime(event.GetEventTime().GetDate(), t));
                                  }})
                         .Within();
        // Holds pointers to the two row objects, because the controls do not exist yet; Get is
        // called when the line is laid out.
        Rows.Place([d = &date, t = &time](Dravik_TableRowLayout &layout) {
            Dravik_TableCreator &creator = layout.AccessCreator();
            creator.AddLabel(d->Label);
            creator.AddControl_Start();
            creator.AddControl_AddControl(d->Get());
            creator.AddControl_AddSpace();
            creator.AddControl_AddControl(t->Get());
            creator.AddControl_End();
        });
        Rows.Add("N&otes", KVF_TextRow(0, KVF_TextEditGlyph::LineMode_AutoResizingMultiLine),
                 &Dravik_Chunk::GetNotes, &Dravik_Chunk::SetNotes);
        Rows.Add("Cont&act", KVF_TextRow(), &Event::GetEventContact, &Event::SetEventContact);
    }

    // The user event name shows only while "User-Defined Event" is chosen.
    void UpdateDynamicViewState() override;
    // An event has no long name of its own.
    void SaveControls() override {
        // Runs first so that the emptied long name is the last word, whatever the rows have
        // stored.
        Dravik_RowsView::SaveControls();
        if (Event *event = GetEditedChunkAs<Event>())
            event->SetLongName(KV_String());
    }

private:
    void AddEventTypeLine(Dravik_TableCreator &creator);

    // Set once in the constructor and pointing to rows held by the page. The controls behind them
    // come and go with each layout.
    Row<Dravik_StoredChoiceRow> *EventType = nullptr;
    Row<KVF_TextRow> *UserEventName = nullptr;
    // This and the switch are null until the type line has been laid out, and are replaced when it
    // is laid out again.
    KVF_RowGlyph *UserEventNameRow = nullptr;
    KVF_SelectableClientNullContainerGlyph *UserEventNameSwitch = nullptr;
};

// Packs the name's label and box into one row glyph inside a switch, so that both appear and
// vanish together while the type dropdown beside them stays.
void Dravik_View_HistoryEvent::AddEventTypeLine(Dravik_TableCreator &creator) {
    UserEventNameRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    UserEventNameRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph(UserEventName->Label));
    UserEventNameRow->AddToRightEdge(UserEventName->Get());
    UserEventNameSwitch = new KVF_SelectableClientNullContainerGlyph(
        KVF_SelectableClientNullContainerGlyph::Option_IsResizeAnchor);
    // The same row pointer is passed for both arguments, and it is also what
    // UpdateDynamicViewState selects and compares with.
    UserEventNameSwitch->AddClient(UserEventNameRow, UserEventNameRow);
    creator.AddLabel(EventType->Label);
    creator.AddControl_Start();
    creator.AddControl_AddControl(EventType->Get());
    creator.AddControl_AddControl(UserEventNameSwitch);
    creator.AddControl_End();
}

void Dravik_View_HistoryEvent::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    // Nothing can be switched before the type line and its dropdown have been built.
    if (!UserEventNameSwitch || !*EventType)
        return;
    // Reads the dropdown itself, so the name box reacts to a choice before it is saved.
    if ((*EventType)->GetValueByIndex() == Dravik_HistoryEvent_UserDefined) {
        // Selects the row only if it is not selected already, so repeated updates leave the layout
        // alone.
        if (UserEventNameSwitch->GetSelectedClient() != UserEventNameRow)
            UserEventNameSwitch->SelectClientGlyph(UserEventNameRow);
    } else if (UserEventNameSwitch->GetSelectedClient() == UserEventNameRow) {
        // Hides the name without changing its text; clearing the stored name is left to the save.
        UserEventNameSwitch->SelectNullClient();
    }
}

class Dravik_ViewType_HistoryEvent : public Dravik_ViewType {
public:
    Dravik_ViewType_HistoryEvent() : Dravik_ViewType(Dravik_GetHistoryEventChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_HistoryEvent(viewId);
    }
};

// Built at static initialization, so the history event type id must be ready before main. The page
// class stays private to this namespace and is reached through CreateView.
const Dravik_ViewType_HistoryEvent ViewType_HistoryEvent;

} // namespace
