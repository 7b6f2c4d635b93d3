// Player-detail decoding.
#include "net/player_detail.h"

#include <optional>
#include <string>

#include "net/frame_reads.h"
#include "results/result_windows.h"
#include "services/pictures.h"
#include "services/text_numbers.h"
#include "services/wall.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_layout.h"

namespace {

// Areas of the frame, first and last byte.
struct Area {
  int first, last;
};
constexpr Area kUsername{16, 47};  // GBK, single and double bytes mixed
constexpr Area kFace{48, 63};      // "m" or "w" and a digit
constexpr int kSex = 64;
constexpr Area kLocation{72, 79};  // double-byte characters, as are the title and name tag
constexpr Area kScore{80, 87};
constexpr Area kCredit{88, 95};
constexpr Area kUcoin{96, 103};
constexpr Area kExtraText{112, 127};
constexpr Area kLoginCount{152, 155};
constexpr Area kDropCount{156, 159};
constexpr Area kWinCount{160, 163};
constexpr Area kLoseCount{164, 167};
constexpr Area kUserKey{168, 183};
constexpr Area kNameTag{184, 207};
constexpr Area kVoiceDialect{210, 217};  // any bytes, as is the code; VoiceFile checks them
constexpr Area kVoiceCode{218, 225};
constexpr Area kUserId{226, 233};

// The watch-mode avatar: (second character) - 1, plus 5 for a "w" face.
Integer AvatarNumber(const std::string& face) {
  if (face.size() < 2) return 0;
  const std::optional<long> digit = DigitsValue(face.substr(1, 1), 1);
  if (!digit) return 0;
  const Integer n = static_cast<Integer>(*digit - 1 + (face[0] == 'w' ? 5 : 0));
  return n >= 0 && n <= 19 ? n : 0;
}

// The relative seat of seat bits s from the watched player's u; -1 for none.
int SeatFrom(Byte s, Byte u) {
  if (s == 2 * u || (s == 1 && u == 8)) return 3;
  if (s == 4 * u || u == 4 * s) return 2;
  if (u == 2 * s || (s == 8 && u == 1)) return 1;
  return -1;
}

}  // namespace

// Mended: a count whose top byte was 128 or more overflowed and ended the program; the
// counts are read as the signed 32-bit numbers they are.
void ReadPlayerDetail(PlayerDetail& rec, const WireFrame& frame) {
  rec.userKey = ByteFieldText(frame, kUserKey.first, kUserKey.last);
  rec.username = GbkFieldTextInside(frame, kUsername.first, kUsername.last);
  rec.face = ByteFieldText(frame, kFace.first, kFace.last);
  if (rec.face.empty()) rec.face = "m1";
  rec.sex = frame(kSex);  // 0..255, not 0 for male
  rec.location = PairFieldText(frame, kLocation.first, kLocation.last);
  rec.score = UnsignedLE64(frame, kScore.first);  // 0..2^64-1
  rec.credit = UnsignedLE64(frame, kCredit.first);
  rec.ucoin = UnsignedLE64(frame, kUcoin.first);
  rec.extraText = PairFieldText(frame, kExtraText.first, kExtraText.last);
  rec.loginCount = SignedLE32(frame, kLoginCount.first);  // -2^31..2^31-1 each
  rec.dropCount = SignedLE32(frame, kDropCount.first);
  rec.winCount = SignedLE32(frame, kWinCount.first);
  rec.loseCount = SignedLE32(frame, kLoseCount.first);
  rec.nameTag = PairFieldText(frame, kNameTag.first, kNameTag.last);
  rec.voiceDialect = ByteFieldText(frame, kVoiceDialect.first, kVoiceDialect.last);
  rec.voiceCode = ByteFieldText(frame, kVoiceCode.first, kVoiceCode.last);
  rec.userId = UnsignedLE64(frame, kUserId.first);
}

void ClearTableFields(PlayerDetail& rec) {
  rec.username = rec.face = rec.location = rec.extraText = "";
  rec.sex = 0;
  rec.score = rec.credit = rec.ucoin = 0;
  rec.spare1 = rec.spare2 = rec.spare3 = rec.spare4 = 0;
  rec.loginCount = rec.dropCount = rec.winCount = rec.loseCount = 0;
}

// Mended: an avatar code that was not a number in 0..19 ended the program, and dice that
// made the wall start negative put it outside the wall; the avatar is then 0 and the
// remainders are taken non-negative.
void SeatWatchedPlayers() {
  plat::Bounded<PlayerDetail, 0, 3> local;
  for (int k = 0; k <= 3; ++k)
    ReadPlayerDetail(local(k), g_collectBuf.Row(k));

  for (int k = 0; k <= 3; ++k) {
    if (local(k).userId != Detail(0).userId) continue;
    custom(0).seat = g_collectBuf(k, kSeatOffset) & 15;
    custom(0).name = local(k).userKey;
    ShowZhiNan();
    Detail(0) = local(k);
    for (int j = 0; j <= 3; ++j) {
      const Byte s = g_collectBuf(j, kSeatOffset) & 15;
      g_collectBuf(j, kSeatOffset) = s;
      const int rel = SeatFrom(s, custom(0).seat);
      if (rel < 0) continue;
      custom(rel).seat = s;
      custom(rel).name = local(j).userKey;
      Detail(rel) = local(j);
    }
    break;
  }

  for (int q = 0; q <= 3; ++q) {
    if (custom(q).seat != g_restoreDealer) continue;
    custom(q).dealer = TRUE16;
    RestoreWallStart(static_cast<Integer>(q));
    break;
  }

  MainFormT& form = MainForm();
  for (int i = 0; i <= 3; ++i) {
    const PlayerDetail& d = Detail(i);
    const long avatar = GifId(g_touGif(AvatarNumber(d.face)));
    LoadGifResource(avatar, "GIF", form.Tou(i));
    ShowPlayerOnResultWindows(static_cast<Integer>(i), avatar, d.username);
    form.Nid(i).SetCaption("[" + d.nameTag + "] " + d.username);
    form.Cash(i).SetCaption(NumberText(d.ucoin) + "金币");
    form.Level(i).SetCaption(d.extraText);
  }
}
