// RecvFrame: the header parse, the player names of instruction 3, and the chat lines,
// phrases and props messages of instruction 19.
#include <gtest/gtest.h>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "chat/speak_box.h"
#include "net/recv_frame.h"
#include "net/rings.h"
#include "platform/text.h"
#include "services/sound.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/link_fixture.h"
#include "support/recording_props.h"

namespace {

// Feeds single frames to RecvFrame through the connected link fixture and checks what the parse
// leaves in shared state: header fields in Rinfo and Msg, the read position, the token and the
// names by seat. It also checks the chat effects on the ticker, the log, the props component,
// voice playback and speech bubbles. Receive puts the frame's bytes in the receive buffer and
// parses once, so each call consumes one frame. Ticker reads both system message lines and tags
// them 0 and 1. Globals carry over between looped cases, so several tests reset them first.
class ReceiveFrame : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    Connect();
  }
  // The frame arrives and RecvFrame takes it.
  void Receive(const Frame& f) {
    Arrive(f.ToBytes());
    RecvFrame(g_recvBuf);
  }
  static std::vector<std::string> Ticker() {
    std::vector<std::string> lines;
    for (int i = 0; i <= 1; ++i)
      for (const std::string& line : MainForm().Sysmsg(i).Items())
        lines.push_back(std::to_string(i) + ":" + line);
    return lines;
  }
};

TEST_F(ReceiveFrame, HeaderValuesAreSignedOnlyForInstructions15And17) {
  struct Case {
    int cmd;
    int hi, lo;
    Integer value;
  };
  const Case cases[] = {
      {6, 0x01, 0x40, 64},  {17, 0x01, 0x40, 320},    {17, 0xFF, 0xFE, -2},
      {2, 0xFF, 0xFE, 254}, {15, 0x80, 0x00, -32768}, {15, 0x7F, 0xFF, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    // The value sits big-endian at kValueOffset + 4. Instructions 15 and 17 read it as signed
    // 16-bit (0x8000 is -32768, 0xFFFE is -2). The others keep only the low byte, so 0x0140 is 64
    // for instruction 6 but 320 for 17, and 0xFFFE is 254.
    Receive(Frame(c.cmd).Bytes(kValueOffset + 4, {c.hi, c.lo}));
    EXPECT_EQ(Rinfo.value(2), c.value);
  }
}

TEST_F(ReceiveFrame, HeaderFieldsAndTheCopyInMsg) {
  // The command keeps its low byte (0x107 gives 7) and the seat its low four bits (0xF4 gives 4).
  // Msg holds the whole frame, and the read position moves by exactly one frame.
  const Frame f = Frame(0x107).Type(9).Seat(0xF4).Extra(33).Value(0, 5).Token(0xAB, 0xCD);
  Receive(f);
  EXPECT_EQ(Rinfo.cmd, 7);
  EXPECT_EQ(Rinfo.type, 9);
  EXPECT_EQ(Rinfo.seat, 4);
  EXPECT_EQ(Rinfo.extra, 33);
  EXPECT_EQ(Rinfo.value(0), 5);
  EXPECT_EQ(Msg, f.Wire());
  EXPECT_EQ(g_recvRead, kFrameSize);
}

TEST_F(ReceiveFrame, TokenIsTakenFromEveryFrameButTheReconnectAnswer) {
  struct Case {
    int cmd;
    int t0, t1;
    Byte expect0, expect1;
  };
  // The cases depend on their order: instruction 29 keeps the AB CD taken from 18 just before it,
  // while the other instructions overwrite the token.
  const Case cases[] = {{18, 0xAB, 0xCD, 0xAB, 0xCD},
                        {29, 0x11, 0x22, 0xAB, 0xCD},
                        {0, 0, 0, 0, 0},
                        {200, 0x33, 0x44, 0x33, 0x44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    Receive(Frame(c.cmd).Token(c.t0, c.t1));
    TakeToken();
    EXPECT_EQ(g_token(0), c.expect0);
    EXPECT_EQ(g_token(1), c.expect1);
  }
}

TEST_F(ReceiveFrame, PlayerNamesAreAppendedBySeat) {
  // Seat bits 1, 2, 4 and 8 map to name slots 0 to 3. A name is appended to its slot, so two "abc"
  // give "abcabc". A zero first byte adds nothing, and 19 characters are cut to 16.
  Receive(Frame(INS_PLAYER_NAME).Seat(4).Text(kBodyOffset, "abc"));
  Receive(Frame(INS_PLAYER_NAME).Seat(4).Text(kBodyOffset, "abc"));
  Receive(Frame(INS_PLAYER_NAME).Seat(8).At(kBodyOffset, 0).Text(kBodyOffset + 1, "zz"));
  Receive(Frame(INS_PLAYER_NAME).Seat(1).Text(kBodyOffset, "0123456789abcdefXYZ"));
  EXPECT_EQ(g_userNames(2), "abcabc");
  EXPECT_EQ(g_userNames(3), "");
  EXPECT_EQ(g_userNames(0), "0123456789abcdef");
}

TEST_F(ReceiveFrame, PropsMarkedChatFramesGoToTheComponentOnly) {
  RecordingPropsComponent& props = InstallRecordingProps(1);
  struct Case {
    std::initializer_list<int> mark;
    bool props;
  };
  // The four bytes at offset 236 decide whether the frame goes to the props component. Frames that
  // go there make one Rec_MSG 19 call and leave the ticker empty; the others are shown and never
  // reach the component.
  const Case cases[] = {{{0, 0, 1, 0x10}, true},
                        {{0, 0, 1, 0x04}, true},
                        {{0, 0, 1, 0x11}, false},
                        {{0x80, 0, 0, 0}, false}};
  for (const Case& c : cases) {
    props.calls.clear();
    MainForm().Sysmsg(0).Clear();
    MainForm().Sysmsg(1).Clear();
    Receive(Frame(INS_CHAT).Seat(1).Value(0, 5).Text(kBodyOffset, "hi").Bytes(236, c.mark));
    EXPECT_EQ(props.calls,
              c.props ? std::vector<std::string>{"Rec_MSG 19"} : std::vector<std::string>{});
    EXPECT_EQ(Ticker().empty(), c.props);
  }
  // With Prop_GameDllState at zero, even a marked frame is not passed on.
  Prop_GameDllState = 0;
  props.calls.clear();
  Receive(Frame(INS_CHAT).Bytes(236, {0, 0, 1, 0x10}));
  EXPECT_TRUE(props.calls.empty());
}

TEST_F(ReceiveFrame, ChatSeatBecomesRelativeAndOthersFlashTheButton) {
  custom(0).seat = 2;
  struct Case {
    int seatBit;
    Byte relative;
    Integer flash;
  };
  // Own seat is 2. Counting bit positions 0 to 3, the relative seat is the own position minus the
  // sender's, modulo 4: bit 1 gives 1, bit 4 gives 3, bit 8 gives 2 and the own bit 2 gives 0.
  // Every sender except the own seat sets the flash to 8.
  const Case cases[] = {{8, 2, 8}, {1, 1, 8}, {4, 3, 8}, {2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seatBit);
    g_chatFlash = 0;
    Receive(Frame(INS_CHAT).Seat(c.seatBit).Value(0, 5).Text(kBodyOffset, "x"));
    EXPECT_EQ(Rinfo.seat, c.relative);
    EXPECT_EQ(g_chatFlash, c.flash);
  }
}

TEST_F(ReceiveFrame, TickerKeepsTheTwoNewestLines) {
  for (const char* text : {"one", "two", "three"})
    Receive(Frame(INS_CHAT).Seat(1).Value(0, 5).Text(kBodyOffset, text));
  EXPECT_EQ(Ticker(), (std::vector<std::string>{"0:two", "1:three"}));
}

TEST_F(ReceiveFrame, TickerTakesTheFirst45Characters) {
  const std::string longText(150, 'a');
  Receive(Frame(INS_CHAT).Seat(1).Value(0, 5).Text(kBodyOffset, longText + "中文").At(215, 'b'));
  // Of 150 letters followed by two Chinese characters, the ticker shows only the first 45 letters.
  EXPECT_EQ(Ticker(), (std::vector<std::string>{"0:" + std::string(45, 'a')}));
}

TEST_F(ReceiveFrame, LinesAreFilteredAndLoggedWholeWhateverTheirBytes) {
  const std::string sixty = "Bob说道: " + std::string(53, 'z');
  struct Case {
    const char* what;
    Frame frame;
    std::string logged;
  };
  // The filter drops lower-case "shit" (so "shitty" leaves "ty") and "他妈的", but keeps the
  // capitals. Bytes the code page cannot decode become U+FFFD. The ticker shows the first 45
  // characters of whatever is logged.
  const Case cases[] = {
      {"forbidden words go, capitals stay",
       Frame(INS_CHAT).Seat(1).Text(kBodyOffset, "Bob说道: shitty SHIT 他妈的!"),
       "Bob说道: ty SHIT !"},
      {"a line of 60 characters, wrapped", Frame(INS_CHAT).Seat(1).Text(kBodyOffset, sixty), sixty},
      {"bytes that are no text of the code page",
       Frame(INS_CHAT).Seat(1).Bytes(kBodyOffset, {0x81, 0x20, 'o', 'k'}), "\uFFFD ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearChatLog();
    MainForm().Sysmsg(0).Clear();
    MainForm().Sysmsg(1).Clear();
    Receive(c.frame);
    // Joining the entries rebuilds the line, so a line wrapped over several entries still compares
    // whole.
    std::string logged;
    for (const std::string& entry : plat::TheForm<Talk>().Text1.Items())
      logged += entry.substr(1);  // every entry starts with a blank
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(Ticker(), std::vector<std::string>{"0:" + plat::CharSub(c.logged, 0, 45)});
  }
  // None of these inputs ends the program.
  EXPECT_FALSE(platform->ended);
}

TEST_F(ReceiveFrame, LastLeadByteTakesByte216AndTheNextFrameStaysInPlace) {
  // 199 letters, then 中 (D6 D0) in bytes 215 and 216.
  const std::string text = std::string(199, 'a') + "中";
  Frame chat = Frame(INS_CHAT).Seat(1).Value(0, 5).Text(kBodyOffset, text);
  // Both frames arrive together. Reading the character's second byte must not move the read
  // position past the first frame, so the second RecvFrame finds instruction 23 with seat 8 as
  // sent.
  Arrive(Stream({chat, Frame(23).Seat(8)}));
  RecvFrame(g_recvBuf);
  EXPECT_EQ(g_recvRead, kFrameSize);
  RecvFrame(g_recvBuf);
  EXPECT_EQ(Rinfo.cmd, 23);
  EXPECT_EQ(Rinfo.seat, 8);
}

TEST_F(ReceiveFrame, OwnNameIsShownAsYou) {
  Detail(0).username = "Tom";
  Detail(0).nameTag = "VIP";
  struct Case {
    const char* received;
    const char* shown;
  };
  // Only the own name becomes 你. A bracketed tag before it goes too, only the first occurrence is
  // replaced, and system prompt lines stay as they are.
  const Case cases[] = {{"[VIP]Tom说道: hi", "你说道: hi"},
                        {"Ann对Tom说: hi", "Ann对你说: hi"},
                        {"系统提示: Tom走了", "系统提示: Tom走了"},
                        {"Tom and Tom", "你 and Tom"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    MainForm().Sysmsg(0).Clear();
    MainForm().Sysmsg(1).Clear();
    Receive(Frame(INS_CHAT).Seat(2).Value(0, 5).Text(kBodyOffset, c.received));
    EXPECT_EQ(Ticker(), (std::vector<std::string>{std::string("0:") + c.shown}));
  }
}

TEST_F(ReceiveFrame, BeforeTheOwnRecordALineKeepsItsBrackets) {
  // While the own record is unset, the bracket pair before 说道 stays in the line.
  Receive(Frame(INS_CHAT).Seat(2).Value(0, 5).Text(kBodyOffset, "[]说道: hi"));
  EXPECT_EQ(Ticker(), std::vector<std::string>{"0:[]说道: hi"});
}

// Puts the receiver at seat 1 with sound initialised, and fills record 1, whose fields build the
// voice file name for FromLeft's sender.
class VoicePhrase : public ReceiveFrame {
 protected:
  void SetUp() override {
    ReceiveFrame::SetUp();
    InitDirectSound();
    g_voicePath = "/voices/";
    custom(0).seat = 1;
    Detail(1).voiceDialect = "sc";
    Detail(1).voiceCode = "02";
    Detail(1).sex = 1;
    Detail(1).voiceFlag = 2;
  }
  std::vector<std::string> Created() const {
    std::vector<std::string> files;
    // The sound service logs each file it creates as "create " followed by the path; the prefix is
    // stripped here.
    for (const std::string& line : platform->sound.log)
      if (line.starts_with("create ")) files.push_back(line.substr(7));
    return files;
  }
  // A voice phrase (list 2, phrase 2) from the left seat.
  static Frame FromLeft() {
    return Frame(INS_CHAT).Seat(8).Value(0, 1).Value(2, 97).Value(3, 2).Text(kBodyOffset, "p");
  }
};

TEST_F(VoicePhrase, PlaysTheSendersVoiceFile) {
  Receive(FromLeft());
  EXPECT_EQ(Created(), std::vector<std::string>{"/voices/vsc0212d2.wav"});
  EXPECT_EQ(Ticker(), std::vector<std::string>{"0:p"});
}

TEST_F(VoicePhrase, NoVoiceForTextPhrasesTheOwnSeatOrOtherKinds) {
  // A text phrase (list 0), a frame from the own seat and a typed line (list 5) create no file.
  Receive(Frame(INS_CHAT).Seat(8).Value(0, 0).Value(3, 2).Text(kBodyOffset, "t"));
  Receive(Frame(INS_CHAT).Seat(1).Value(0, 1).Value(3, 2).Text(kBodyOffset, "own"));
  Receive(Frame(INS_CHAT).Seat(8).Value(0, 5).Value(3, 2).Text(kBodyOffset, "free"));
  EXPECT_TRUE(Created().empty());
}

TEST_F(VoicePhrase, SilentWhileSoundIsOff) {
  g_bSound = 0;
  Receive(FromLeft());
  EXPECT_TRUE(Created().empty());
  EXPECT_EQ(Ticker(), std::vector<std::string>{"0:p"});
}

TEST_F(VoicePhrase, HostileVoiceCodePlaysNothing) {
  // A voice code containing path parts produces no file at all.
  Detail(1).voiceCode = "/../../x";
  Receive(FromLeft());
  EXPECT_TRUE(Created().empty());
}

TEST_F(VoicePhrase, MinimisedWindowStillLogsAndTicks) {
  // A speak box state of -1 and a minimised window still log the line, tick it and flash.
  g_bSpeakBox = -1;
  MainForm().SetWindowState(1);
  Receive(FromLeft());
  EXPECT_EQ(Ticker(), std::vector<std::string>{"0:p"});
  EXPECT_EQ(g_chatFlash, 8);
}

// Bubbles come from phrase frames only, during a hand, for a number the receiver's own lists
// hold; the text is the receiver's phrase, the own echo included.
TEST_F(ReceiveFrame, PhraseFramesRaiseTheReceiversBubbleDuringAHand) {
  custom(0).seat = 2;
  g_quickPhrases(0) = {"大家好", "快点吧"};
  g_quickPhrases(1) = {"再见！"};
  struct Case {
    const char* what;
    Integer speakBox;
    int seatBit;
    Integer list, number;
    Integer seat;  // the bubble expected, by relative seat, or -1
    const char* phrase;
  };
  // Speak box 0 marks the time before the first hand and shows nothing. During a hand (-1), the
  // bubble appears at the sender's relative seat with phrase number n of the receiver's list,
  // counted from 1, so number 2 of list 0 is 快点吧; the frame's own text is never used. Number 0, a
  // number past the list's end, and list 5 show nothing.
  const Case cases[] = {
      {"before the first hand", 0, 8, 0, 1, -1, ""},
      {"text phrase", -1, 8, 0, 2, 2, "快点吧"},
      {"voice phrase", -1, 1, 1, 1, 1, "再见！"},
      {"own echo", -1, 2, 0, 1, 0, "大家好"},
      {"number beyond the list", -1, 4, 0, 3, -1, ""},
      {"number 0", -1, 4, 0, 0, -1, ""},
      {"typed line", -1, 4, 5, 1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bubbles persist between cases, so every caption is blanked first.
    for (Integer s = 0; s <= 3; ++s)
      if (frmSpeakBox* box = FindSpeakBox(s)) box->labPhrase.SetCaption("");
    g_bSpeakBox = c.speakBox;
    Receive(Frame(INS_CHAT)
                .Seat(c.seatBit)
                .Value(0, c.list)
                .Value(3, c.number)
                .Text(kBodyOffset, "line"));
    for (Integer s = 0; s <= 3; ++s) {
      // A box that was never created counts as an empty caption.
      const frmSpeakBox* box = FindSpeakBox(s);
      EXPECT_EQ(box == nullptr ? "" : box->labPhrase.Caption(), s == c.seat ? c.phrase : "")
          << "seat " << s;
    }
  }
}

}  // namespace
