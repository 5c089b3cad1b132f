/*
 * Maps the list box record onto a list-form Message, with a check box for the agreement kinds, and
 * shows it through ShowMessage.
 */
#include "controls/MessageInfo.h"

namespace rendo {

void InitMessageInfo(TMessageInfoRec& rec) {
    rec = TMessageInfoRec{};
}

Message MessageInfoToMessage(const TMessageInfoRec& rec) {
    Message m;
    m.form = MessageForm::List;
    // Only Status gets OK alone; OkCancel, the agreement kinds and any unknown kind get OK and
    // Cancel.
    m.buttons = rec.kind == MessageInfoKind::Status ? Btn::Ok : (Btn::Ok | Btn::Cancel);
    m.caption = rec.caption;
    m.text = rec.text;
    m.textColour = rec.textColour;
    // List lines are black and carry no link.
    for (const auto& line : rec.lines) m.lines.push_back(MessageLine{line, 0, {}});
    if (rec.kind == MessageInfoKind::Agreement) m.agreement = Agreement::Required;
    if (rec.kind == MessageInfoKind::Optional) m.agreement = Agreement::Optional;
    m.agreeCaption = rec.agreeCaption;
    // Any position other than Screen leaves the box uncentred.
    m.centreOnScreen = rec.position == MessageInfoPosition::Screen;
    return m;
}

MsgResult ShowMessageInfo(const TMessageInfoRec& rec) {
    return static_cast<MsgResult>(ShowMessage(MessageInfoToMessage(rec)).result);
}

}  // namespace rendo
