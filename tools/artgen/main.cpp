// artgen: draws the program's pictures and synthesises its sounds and voices at build time.
//
//   artgen --pictures <dir>        <dir>/res/GIF/<id>.png, <dir>/res/window/<name>.png and
//                                  <dir>/art.qrc that lists them
//   artgen --sounds <common>       <common>/music/*.wav
//   artgen --voices <common> --espeak <program>
//                                  <common>/tarmj/*.wav and <common>/mj/*.wav
//   artgen --contact-sheets <dir>  one review sheet per picture family
//   artgen --plugin-pictures <dir> <dir>/chest.png and <dir>/chest_open.png, the sample
//                                  props plug-in's chests
//   --stamp <file>                 written last, only when everything succeeded
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <string>

#include "contact_sheets.h"
#include "painting.h"
#include "pictures.h"
#include "services/picture_catalog.h"
#include "sounds.h"
#include "voices.h"

namespace {

bool MakeDir(const std::string& dir) {
  if (QDir().mkpath(QString::fromStdString(dir))) return true;
  std::fprintf(stderr, "artgen: cannot create %s\n", dir.c_str());
  return false;
}

bool IsOpaque(const QImage& argb) {
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) != 255) return false;
    }
  }
  return true;
}

bool SavePng(const QImage& img, int w, int h, const std::string& path) {
  if (img.width() != w || img.height() != h) {
    std::fprintf(stderr, "artgen: %s drawn at %dx%d, catalogue says %dx%d\n", path.c_str(),
                 img.width(), img.height(), w, h);
    return false;
  }
  // Straight (not premultiplied) alpha is what PNG stores; converting here keeps the file
  // independent of how the painter happened to work. Opaque art is stored without alpha:
  // the program then paints its pixels as they load, with no conversion at start-up.
  QImage straight = img.convertToFormat(QImage::Format_ARGB32);
  if (IsOpaque(straight)) straight = straight.convertToFormat(QImage::Format_RGB32);
  if (!straight.save(QString::fromStdString(path), "PNG")) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WritePictures(const std::string& dir) {
  if (!MakeDir(dir + "/res/GIF") || !MakeDir(dir + "/res/window")) return false;
  QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  for (const auto& entry : svc::ResourcePictures()) {
    std::string rel = "res/GIF/" + std::to_string(entry.id) + ".png";
    if (!SavePng(artgen::DrawResourcePicture(entry), entry.width, entry.height, dir + "/" + rel)) {
      return false;
    }
    qrc += "  <file>" + QByteArray::fromStdString(rel) + "</file>\n";
  }
  for (const auto& entry : svc::WindowPictures()) {
    std::string rel = "res/window/" + entry.name + ".png";
    if (!SavePng(artgen::DrawWindowPicture(entry), entry.width, entry.height, dir + "/" + rel)) {
      return false;
    }
    qrc += "  <file>" + QByteArray::fromStdString(rel) + "</file>\n";
  }
  qrc += "</qresource>\n</RCC>\n";
  QFile f(QString::fromStdString(dir + "/art.qrc"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(qrc) != qrc.size()) {
    std::fprintf(stderr, "artgen: cannot write %s/art.qrc\n", dir.c_str());
    return false;
  }
  return true;
}

bool WritePluginPictures(const std::string& dir) {
  if (!MakeDir(dir)) return false;
  return SavePng(artgen::DrawChest(artgen::kChestSize, artgen::kChestSize, false),
                 artgen::kChestSize, artgen::kChestSize, dir + "/chest.png") &&
         SavePng(artgen::DrawChest(artgen::kChestSize, artgen::kChestSize, true),
                 artgen::kChestSize, artgen::kChestSize, dir + "/chest_open.png");
}

int Usage() {
  std::fprintf(stderr,
               "usage: artgen [--pictures DIR] [--sounds COMMON] [--voices COMMON --espeak PROG]\n"
               "              [--contact-sheets DIR] [--plugin-pictures DIR] [--stamp FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures are drawn without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  std::string pictures, sounds, voices, espeak, sheets, plugin, stamp;
  for (int i = 1; i < argc; ++i) {
    auto next = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = false;
    if (!std::strcmp(argv[i], "--pictures")) ok = next(pictures);
    if (!std::strcmp(argv[i], "--sounds")) ok = next(sounds);
    if (!std::strcmp(argv[i], "--voices")) ok = next(voices);
    if (!std::strcmp(argv[i], "--espeak")) ok = next(espeak);
    if (!std::strcmp(argv[i], "--contact-sheets")) ok = next(sheets);
    if (!std::strcmp(argv[i], "--plugin-pictures")) ok = next(plugin);
    if (!std::strcmp(argv[i], "--stamp")) ok = next(stamp);
    if (!ok) return Usage();
  }
  if (pictures.empty() && sounds.empty() && voices.empty() && sheets.empty() && plugin.empty())
    return Usage();
  if (!voices.empty() && espeak.empty()) return Usage();

  if ((!pictures.empty() || !sheets.empty()) && !artgen::FontAvailable()) {
    std::fprintf(stderr, "artgen: the font \"%s\" is not installed (fonts-wqy-microhei)\n",
                 artgen::kFontFamily);
    return 1;
  }
  if (!pictures.empty() && !WritePictures(pictures)) return 1;
  if (!sounds.empty() &&
      (!MakeDir(sounds + "/music") || !artgen::WriteTableSounds(sounds + "/music"))) {
    std::fprintf(stderr, "artgen: cannot write the table sounds into %s/music\n", sounds.c_str());
    return 1;
  }
  if (!voices.empty() && !artgen::WriteVoices(voices, espeak)) return 1;
  if (!sheets.empty() && (!MakeDir(sheets) || !artgen::WriteContactSheets(sheets))) return 1;
  if (!plugin.empty() && !WritePluginPictures(plugin)) return 1;
  if (!stamp.empty()) {
    QFile f(QString::fromStdString(stamp));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  }
  return 0;
}
