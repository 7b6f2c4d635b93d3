// The main window laid out as start-up does it, with the catalogue's pictures: for tests
// and fuzz targets alike (no test framework here).
#pragma once

#include "platform/headless/headless_platform.h"
#include "services/picture_catalog.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "table/form_layout.h"

// Every catalogued picture, numbered and window pictures, at its real size. Register them
// before the main window is first used: its design-time pictures load when it is created.
inline void AddCataloguePictures(plat::HeadlessPlatform& p) {
  for (const svc::PictureSpec& entry : svc::ResourcePictures())
    p.AddResourcePicture(entry.id, "GIF", entry.width, entry.height);
  for (const svc::WindowPictureSpec& entry : svc::WindowPictures())
    p.AddNamedPicture(entry.name, entry.width, entry.height);
}

// Start-up's part of the layout: the scale, the picture tables and both layout passes.
inline MainFormT& LayOutMainForm(float scale = 1.0f) {
  g_scaleX = g_scaleY = scale;
  InitGifTables();
  InitFormLayout();
  InitFormLayout2();
  return MainForm();
}
