// The history event page: the event's type (and for an event the analyst writes down, its own
// type name), its date and time, notes and contact, and its groups. The user event name row shows
// only while "User-Defined Event" is chosen; saving another type clears the stored name.

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_HistoryEventType.h"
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

namespace {

class Dravik_View_HistoryEvent : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;

private:
    bool IsUserDefinedChosen() const {
        return EventType->GetValueByIndex() == Dravik_HistoryEvent_UserDefined;
    }

    KVF_ParameterizedStringListDropdownGlyph<KV_String> *EventType = nullptr;
    KVF_TextEditGlyph *UserEventName = nullptr;
    KVF_RowGlyph *UserEventNameRow = nullptr;
    KVF_SelectableClientNullContainerGlyph *UserEventNameSwitch = nullptr;
    KVF_DropdownDateGlyph *Date = nullptr;
    KVF_TextTimeGlyph *Time = nullptr;
    KVF_TextEditGlyph *Notes = nullptr;
    KVF_TextEditGlyph *Contact = nullptr;
};

void Dravik_View_HistoryEvent::AddAndLoadControls(KVF_ColumnGlyph *column) {
    UserEventName = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    UserEventNameRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    UserEventNameRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph("      User Event Name  "));
    UserEventNameRow->AddToRightEdge(UserEventName);
    UserEventNameSwitch = new KVF_SelectableClientNullContainerGlyph(
        KVF_SelectableClientNullContainerGlyph::Option_IsResizeAnchor);
    UserEventNameSwitch->AddClient(UserEventNameRow, UserEventNameRow);

    EventType = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (int32_t type = 0; type < Dravik_HistoryEventType_Num; ++type)
        EventType->AddElement(
            Dravik_HistoryEventTypeToUserName(static_cast<Dravik_HistoryEventTypeType>(type)));
    Date = new KVF_DropdownDateGlyph(KV_Date::GetCurrentLocalDate());
    Time = new KVF_TextTimeGlyph(KV_Time(0, 0, 0, 0),
                                 KVF_TextTimeGlyph::Format_24Hour | KVF_TextTimeGlyph::Format_Seconds);
    Notes = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
    Contact = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);

    Dravik_TableCreator creator(column);
    creator.AddLabel("Event T&ype");
    creator.AddControl_Start();
    creator.AddControl_AddControl(EventType);
    creator.AddControl_AddControl(UserEventNameSwitch);
    creator.AddControl_End();
    creator.AddLabel("&Date/Time");
    creator.AddControl_Start();
    creator.AddControl_AddControl(Date);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(Time);
    creator.AddControl_End();
    creator.Add("N&otes", Notes);
    creator.Add("Cont&act", Contact);
    AddAndLoadGroupControls(creator);

    const Dravik_Chunk_HistoryEvent *event = GetEditedChunkAs<Dravik_Chunk_HistoryEvent>();
    if (!event)
        return;
    // The case reader turns a type it does not know into a user-defined event; anything else
    // outside the list is left showing the first entry rather than asserted on.
    const int32_t type = event->GetEventType();
    if (type >= 0 && type < Dravik_HistoryEventType_Num)
        EventType->SetValueByIndex(type);
    UserEventName->SetText(event->GetUserEventTypeName());
    Date->SetValue(event->GetEventTime().GetDate());
    Time->SetValue(event->GetEventTime().GetTime());
    Notes->SetText(event->GetNotes());
    Contact->SetText(event->GetEventContact());
}

void Dravik_View_HistoryEvent::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    if (!EventType)
        return;
    if (IsUserDefinedChosen()) {
        if (UserEventNameSwitch->GetSelectedClient() != UserEventNameRow)
            UserEventNameSwitch->SelectClientGlyph(UserEventNameRow);
    } else if (UserEventNameSwitch->GetSelectedClient() == UserEventNameRow) {
        UserEventNameSwitch->SelectNullClient();
    }
}

void Dravik_View_HistoryEvent::SaveControls() {
    Dravik_Chunk_HistoryEvent *event = GetEditedChunkAs<Dravik_Chunk_HistoryEvent>();
    if (!event || !EventType)
        return;
    event->SetEventType(static_cast<Dravik_HistoryEventTypeType>(EventType->GetValueByIndex()));
    event->SetUserEventTypeName(
        event->GetEventType() == Dravik_HistoryEvent_UserDefined ? UserEventName->GetText() : KV_String());
    event->SetEventTime(KV_PointInTime(Date->GetValue(), Time->GetValue()));
    event->SetLongName(KV_String());
    event->SetNotes(Notes->GetText());
    event->SetEventContact(Contact->GetText());
}

class Dravik_ViewType_HistoryEvent : public Dravik_ViewType {
public:
    Dravik_ViewType_HistoryEvent() : Dravik_ViewType(Dravik_GetHistoryEventChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_HistoryEvent(viewId);
    }
};

const Dravik_ViewType_HistoryEvent ViewType_HistoryEvent;

} // namespace
