// The player card beside each seat at both window sizes, shown by the pointer over the
// seat's avatar through the window, grabbed with the card over the table to
// <build>/screens/card_seat<i>_<width>.png.
#include <QImage>
#include <QPainter>
#include <string>

#include "qt_fixture.h"
#include "results/result_forms.h"
#include "services/pictures.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table_screen.h"
#include "wiring/main_form_events.h"

namespace {

class CardScreens : public QtTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The table of four players, its events bound, shown.
  MainFormT& SeatedTable() {
    MainFormT& f = LayOutScreen(GetParam());
    BindMainFormEvents(f);
    SeatTheTable();
    const char* names[] = {"测试员", "安娜", "Bob", "麻将高手"};
    for (Integer i = 0; i <= 3; ++i) {
      PlayerDetail& d = Detail(i);
      d.username = names[i];
      d.sex = static_cast<Byte>(i % 2);
      d.location = "广州";
      d.score = 1200 + i;
      d.loginCount = 35;
      LoadGifResource(GifId(g_touGif(3 * i + 1)), "GIF", f.Tou(i));
      f.Nid(i).SetCaption(std::string("[新手] ") + names[i]);
    }
    f.Show();
    P().Pump(30);
    return f;
  }
  // The main window with the card painted over it where it stands.
  QImage Grab(const Information& card, const std::string& name) {
    P().Pump(30);
    QImage shot = WindowOf(MainForm())->grab().toImage();
    const double tw = plat::kTwipsPerPixel;
    const QPoint at(static_cast<int>((card.Left() - MainForm().Left()) / tw),
                    static_cast<int>((card.Top() - MainForm().Top()) / tw));
    {
      QPainter p(&shot);
      p.drawImage(at, WindowOf(card)->grab().toImage());
    }
    SaveShot(shot, name + "_" + std::to_string(GetParam().width));
    return shot;
  }
  static QPointF Middle(const plat::Control& c) {
    const plat::RectPx r = c.AbsoluteRectPx();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

TEST_P(CardScreens, EachSeatsCardStandsBesideItInsideTheWindow) {
  MainFormT& f = SeatedTable();
  QWidget* window = WindowOf(f);
  const QRect table(0, 0, GetParam().width, GetParam().height);
  for (Integer i = 0; i <= 3; ++i) {
    SCOPED_TRACE(i);
    SendMouse(window, QEvent::MouseMove, Middle(f.Tou(i)), Qt::NoButton, Qt::NoButton);
    Information& card = plat::TheForm<Information>();
    ASSERT_TRUE(card.Visible());
    EXPECT_EQ(card.Inf(0).Caption(), Detail(i).username);
    Grab(card, "card_seat" + std::to_string(i));
    const double tw = plat::kTwipsPerPixel;
    const QRect shown(static_cast<int>((card.Left() - f.Left()) / tw),
                      static_cast<int>((card.Top() - f.Top()) / tw),
                      static_cast<int>(card.Width() / tw), static_cast<int>(card.Height() / tw));
    EXPECT_TRUE(table.contains(shown)) << "not cut by the window's edge";
    // Off the avatar onto the bare felt, which hides it.
    SendMouse(window, QEvent::MouseMove, QPointF(GetParam().width / 2.0, GetParam().height / 3.0),
              Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(card.Visible());
  }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, CardScreens, ::testing::ValuesIn(kBothScreens), ScreenName);

}  // namespace
