// The main window's event table, in the order of the window's controls, and the events of
// the quick-phrase window whose handlers send through the server link above that window's
// floor. A later handler gets its line here and nowhere else.
#include "wiring/main_form_events.h"

#include "chat/chat_windows.h"
#include "main_loop/scheduler.h"
#include "net/rings.h"
#include "net/startup.h"
#include "net/window_frame.h"
#include "prop_results/prop_results.h"
#include "props/props_display.h"
#include "props/props_input.h"
#include "state/main_form.h"
#include "ui/chat_input.h"
#include "ui/claim_buttons.h"
#include "ui/hand_input.h"
#include "ui/hover_input.h"
#include "ui/kou_buttons.h"
#include "ui/table_input.h"
#include "ui/toolbar.h"
#include "ui/web_panels.h"
#include "ui/window_frame_input.h"

namespace {

// A key handler with the game code's types (Integer key and shift), called with the
// toolkit's ints; the key it leaves is handed back.
template <void (*Handler)(Integer&, Integer)>
void Keys(int& keyCode, int shift) {
  // The handler takes the key by reference and may change it; the changed value is copied back
  // into keyCode at the end, so the toolkit sees whatever key the handler leaves.
  Integer key = ToInteger(keyCode);
  Handler(key, ToInteger(shift));
  keyCode = key;
}

// A pointer handler for a member of a control array: the member's index comes first, then button,
// shift and the coordinates, converted as in Mouse below.
template <void (*Handler)(Integer, Integer, Integer, Single, Single)>
void MemberMouse(int index, int button, int shift, double x, double y) {
  Handler(ToInteger(index), ToInteger(button), ToInteger(shift), static_cast<Single>(x),
          static_cast<Single>(y));
}

// A pointer handler with the game code's types (Integer button and shift, Single
// coordinates) on a single control.
template <void (*Handler)(Integer, Integer, Single, Single)>
void Mouse(int button, int shift, double x, double y) {
  Handler(ToInteger(button), ToInteger(shift), static_cast<Single>(x), static_cast<Single>(y));
}

}  // namespace

void BindLinkEvents(MainFormT& f) {
  // The toolkit's byte count is handed on unchanged. BindMainFormEvents also binds the link
  // through this function, so the program and the link tests get the same two bindings.
  f.Winsock1.OnDataArrival = [](long bytesTotal) { Winsock1_DataArrival(bytesTotal); };
  f.Winsock1.OnClose = [] { Winsock1_Close(); };
}

void BindMainFormEvents(MainFormT& f) {
  f.OnLoad = MainForm_Form_Load;
  f.OnResize = Form_Resize;
  f.OnUnload = Form_Unload;
  // The window and its drawing surface each get their own key handler, both through Keys so a key
  // changed by the handler reaches the toolkit.
  f.OnKeyDown = Keys<Form_KeyDown>;
  f.OnSurfaceKeyDown = Keys<Pic1_KeyDown>;
  f.OnMouseMove = Mouse<Form_MouseMove>;
  // Written out as a lambda rather than through Mouse; the conversion of button, shift and
  // coordinates is the same.
  f.Pic1.OnMouseMove = [](int button, int shift, double x, double y) {
    Pic1_MouseMove(ToInteger(button), ToInteger(shift), static_cast<Single>(x),
                   static_cast<Single>(y));
  };
  f.Pic1.OnClick = Pic1_Click;
  f.Pic1.OnMouseUp = [](int button, int shift, double x, double y) {
    Pic1_MouseUp(ToInteger(button), ToInteger(shift), static_cast<Single>(x),
                 static_cast<Single>(y));
  };
  f.Pic2.OnMouseUp = [](int button, int shift, double x, double y) {
    Pic2_MouseUp(ToInteger(button), ToInteger(shift), static_cast<Single>(x),
                 static_cast<Single>(y));
  };
  // Clicks on these control arrays carry only the member's index, converted to Integer; no button
  // or position is passed.
  f.Operation.OnClick = [](int index) { Operation_Click(ToInteger(index)); };
  f.Chi.OnClick = [](int index) { Chi_Click(ToInteger(index)); };
  f.Gang.OnClick = [](int index) { Gang_Click(ToInteger(index)); };
  f.MJ_Image.OnMouseMove = [](int index, int button, int shift, double x, double y) {
    MJ_Image_MouseMove(ToInteger(index), ToInteger(button), ToInteger(shift),
                       static_cast<Single>(x), static_cast<Single>(y));
  };
  f.MJ_Image.OnMouseDown = [](int index, int button, int shift, double x, double y) {
    MJ_Image_MouseDown(ToInteger(index), ToInteger(button), ToInteger(shift),
                       static_cast<Single>(x), static_cast<Single>(y));
  };
  f.imgKoupai.OnClick = [](int index) { imgKoupai_Click(ToInteger(index)); };
  f.imgKoupai.OnMouseMove = [](int index, int button, int shift, double x, double y) {
    imgKoupai_MouseMove(ToInteger(index), ToInteger(button), ToInteger(shift),
                        static_cast<Single>(x), static_cast<Single>(y));
  };
  f.ImgWind.OnClick = [](int index) { ImgWind_Click(ToInteger(index)); };
  f.ImgWind.OnMouseMove = [](int index, int button, int shift, double x, double y) {
    ImgWind_MouseMove(ToInteger(index), ToInteger(button), ToInteger(shift), static_cast<Single>(x),
                      static_cast<Single>(y));
  };
  f.Tou.OnClick = [](int index) { Tou_Click(ToInteger(index)); };
  f.Tou.OnMouseMove = MemberMouse<Tou_MouseMove>;
  f.Nid.OnMouseMove = MemberMouse<Nid_MouseMove>;
  f.Cash.OnMouseMove = MemberMouse<Cash_MouseMove>;
  f.Level.OnMouseMove = MemberMouse<Level_MouseMove>;
  // Sysmsg_KeyDown takes the member index before the key, which Keys cannot pass. So each of the
  // two members gets its own lambda capturing i, and copies the key back in the same way as Keys.
  for (int i = 0; i <= 1; ++i) {
    f.Sysmsg(i).OnKeyDown = [i](int& keyCode, int shift) {
      Integer key = ToInteger(keyCode);
      Sysmsg_KeyDown(ToInteger(i), key, ToInteger(shift));
      keyCode = key;
    };
  }
  // Handlers whose signature already fits the event are assigned directly, with no conversion.
  f.TimerBong.OnTimer = TimerBong_Timer;
  // Called here, in the middle of the table, so the link's events keep their place in control
  // order.
  BindLinkEvents(f);
  f.imgLocation.OnMouseMove = Mouse<imgLocation_MouseMove>;
  f.Bank.OnMouseMove = Mouse<Bank_MouseMove>;
  f.imgBeishu.OnMouseMove = Mouse<imgBeishu_MouseMove>;
  f.lblDifen.OnMouseMove = Mouse<lblDifen_MouseMove>;
  f.Imgwealth.OnMouseMove = Mouse<Imgwealth_MouseMove>;
  f.lbwealth.OnMouseMove = Mouse<lbwealth_MouseMove>;
  f.imgword1.OnClick = imgword1_Click;
  f.imgword2.OnClick = imgword2_Click;
  f.AnNiu.OnClick = [](int index) { AnNiu_Click(ToInteger(index)); };
  f.AnNiu.OnMouseMove = MemberMouse<AnNiu_MouseMove>;
  f.Lbchat.OnClick = Lbchat_Click;
  f.Chat.OnKeyDown = Keys<Chat_KeyDown>;
  // The typed character is passed by reference like a key code, and whatever the handler leaves in
  // it is written back to keyAscii.
  f.Chat.OnKeyPress = [](int& keyAscii) {
    Integer key = ToInteger(keyAscii);
    Chat_KeyPress(key);
    keyAscii = key;
  };
  f.Chat.OnChange = Chat_Change;
  f.Chat.OnGotFocus = Chat_GotFocus;
  f.Chat.OnLostFocus = Chat_LostFocus;
  f.TimerChat.OnTimer = TimerChat_Timer;
  f.Pic2.OnClick = Pic2_Click;
  f.TimerKeepAlive.OnTimer = TimerKeepAlive_Timer;
  f.TimerShuffle.OnTimer = TimerShuffle_Timer;
  f.ImgClose.OnClick = [](int index) { ImgClose_Click(ToInteger(index)); };
  f.ImgClose.OnMouseDown = MemberMouse<ImgClose_MouseDown>;
  f.ImgClose.OnMouseMove = MemberMouse<ImgClose_MouseMove>;
  f.ImgClose.OnMouseUp = MemberMouse<ImgClose_MouseUp>;
  f.ImgMin.OnClick = [](int index) { ImgMin_Click(ToInteger(index)); };
  f.ImgMin.OnMouseDown = MemberMouse<ImgMin_MouseDown>;
  f.ImgMin.OnMouseMove = MemberMouse<ImgMin_MouseMove>;
  f.ImgMin.OnMouseUp = MemberMouse<ImgMin_MouseUp>;
  // Both browser panels report navigation errors, but only the first one's document completion is
  // handled.
  f.WebBrowser1.OnDocumentComplete = WebBrowser1_DocumentComplete;
  f.WebBrowser1.OnNavigateError = WebBrowser1_NavigateError;
  f.WebBrowser2.OnNavigateError = WebBrowser2_NavigateError;
  f.LbMove.OnMouseDown = Mouse<LbMove_MouseDown>;
  f.LbMove.OnMouseMove = Mouse<LbMove_MouseMove>;
  f.Bank.OnClick = Bank_Click;
  f.Proponeself.OnMouseMove = [](int button, int shift, double x, double y) {
    Proponeself_MouseMove(ToInteger(button), ToInteger(shift), static_cast<Single>(x),
                          static_cast<Single>(y));
  };
  f.ImgProp.OnClick = [](int index) { ImgProp_Click(ToInteger(index)); };
  f.TimerProp.OnTimer = TimerProp_Timer;
  f.TimerPropLabel.OnTimer = TimerPropLabel_Timer;
}

// Only double clicks are bound; the lists get no single-click or key handlers.
void BindQuickPhraseEvents(huifu& w) {
  w.List1.OnDblClick = List1_DblClick;
  w.List2.OnDblClick = List2_DblClick;
}

// Passes the binding functions themselves as creation hooks, so every window created afterwards
// runs them on itself before it loads.
void UseWiredMainForm() {
  SetMainFormCreation(BindMainFormEvents);
  SetQuickPhraseCreation(BindQuickPhraseEvents);
}

// Both hooks are cleared together, so a bare main window is never paired with a wired quick-phrase
// window.
void UseBareMainForm() {
  SetMainFormCreation(nullptr);
  SetQuickPhraseCreation(nullptr);
}
