/* The props plug-in's binary interface: plain C, shared by the client and every plug-in.
 *
 * The plug-in is a shared library, plugin/libtarmj_props.so in the client's folder. It
 * exports one function, tarmj_props_entry, which gives a table of function pointers for the
 * ABI version asked for (or NULL when it does not speak that version). The client creates
 * one instance through the table and calls every method on it, always from the one thread
 * that runs the table.
 *
 * Conventions:
 * - Texts are UTF-8 with a length in bytes; they need not end with a zero byte.
 * - Truth values are int32_t: 0 false, anything else true.
 * - A frame is 272 bytes.
 * - An argument the plug-in may change is passed by pointer: on entry it holds the client's
 *   value, and whatever the plug-in leaves there when it returns is the answer. Arrays,
 *   texts and pictures the plug-in gives back are its own: they must stay valid until its
 *   next call, and the client copies them at once.
 * - Pictures are the bytes of a PNG, GIF or BMP file.
 * - Positions and sizes are in pixels of the table canvas (1024 x 768 at full size).
 */
#ifndef TARMJ_PROPS_ABI_H
#define TARMJ_PROPS_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TARMJ_PROPS_ABI 1
#define TARMJ_PROPS_ENTRY "tarmj_props_entry"
#define TARMJ_PROPS_FRAME_SIZE 272
#define TARMJ_PROPS_MAX_CHESTS 15

typedef struct tarmj_props tarmj_props; /* one instance, the plug-in's own */

typedef struct {
  const char* data;
  int32_t size;
} tarmj_text;

typedef struct {
  const uint8_t* data;
  int32_t size;
} tarmj_bytes;

/* The chest data GetBaoInfo fills. */
typedef struct {
  const int32_t* positions;    /* left, top of each chest picture, in pairs */
  int32_t positionCount;       /* pairs, 0 .. TARMJ_PROPS_MAX_CHESTS */
  int32_t centre[2];           /* where an opened chest is shown */
  int32_t seatPositions[4][2]; /* per relative seat the point its opened chest flies to */
  int32_t labelPosition[2];    /* horizontal centre and top of the prize label */
  int32_t animation[2];        /* the prize animation: interval in ms, frame count */
  tarmj_bytes closedPicture;
  int32_t closedSize[2]; /* width, height */
  tarmj_bytes openPicture;
  int32_t openSize[2];
} tarmj_props_chests;

/* One item GetSendBuff fills. Kinds: 0 a message, 1 a label, 2 a frame for the server, 3 a
 * whisper to a relative seat, 4 a key, 5 a player card. */
typedef struct {
  const int32_t* style; /* interval, ticks shown, font size, colour (0x00BBGGRR), alignment */
  int32_t styleCount;
  const int32_t* rect; /* width, height, left, top */
  int32_t rectCount;
  int32_t kind;
  const uint8_t* frame;
  int32_t frameSize;
  tarmj_text text;
  tarmj_bytes picture;
} tarmj_props_item;

/* What GetScoreInfo fills, per relative seat. */
typedef struct {
  tarmj_text scoreText[4]; /* settlement lines, "|" between them */
  double prize[4];
  tarmj_text chestText[2][4]; /* [0] the prize caption, [1] the prize lines ("|" between) */
} tarmj_props_score;

typedef struct {
  uint32_t abi; /* TARMJ_PROPS_ABI */
  tarmj_props* (*create)(void);
  void (*destroy)(tarmj_props* self);

  /* userName, login, "DLL", the main window's native id (0 when none), "newvxp", scale mode
   * (1 full size, 2 reduced), the hall's props argument. True: loaded. */
  int32_t (*Initdll)(tarmj_props* self, tarmj_text userName, tarmj_text login, tarmj_text kind,
                     uint64_t window, tarmj_text name, int32_t scaleMode, int32_t initArg);
  /* True: chests are offered, and *chests holds their data. */
  int32_t (*GetBaoInfo)(tarmj_props* self, tarmj_props_chests* chests);
  /* A player's details: seat is the relative seat (0 the own), hasCredit is true when the
   * player's credit is not 0, whichever seat he sits at. False: the client closes the
   * plug-in. */
  int32_t (*SetUserinfo)(tarmj_props* self, tarmj_text* userName, tarmj_text seatName,
                         int32_t seatBits, int32_t seat, int32_t hasCredit, int32_t* sex,
                         tarmj_text nameTag, tarmj_text face);
  void (*ClearUser)(tarmj_props* self, int32_t seat);
  /* kind 1: *flag is the sound switch; 2: a seat (*seat) taken or emptied; 3: the link up or
   * down. seat is NULL except for kind 2. */
  void (*rec_state)(tarmj_props* self, int32_t kind, int32_t* flag, int32_t* seat);
  void (*Ainit)(tarmj_props* self, tarmj_text file);
  void (*Rec_MSG)(tarmj_props* self, uint8_t frame[TARMJ_PROPS_FRAME_SIZE]);
  /* The number of items waiting. */
  int32_t (*CheckSendBuff)(tarmj_props* self);
  void (*GetSendBuff)(tarmj_props* self, tarmj_props_item* item);
  void (*InitShowEnd)(tarmj_props* self);
  /* 1 once the hand's result data is filled. */
  int32_t (*GetScoreInfo)(tarmj_props* self, tarmj_props_score* score);
  void (*ShowGif)(tarmj_props* self, int32_t which, int32_t show);
  void (*InitShowNext)(tarmj_props* self, int32_t show);
  void (*SetKeyDown)(tarmj_props* self, int32_t keyCode);
  void (*setbankstate)(tarmj_props* self, int32_t state);
  void (*FixBuffPos)(tarmj_props* self);
  /* True: the video is shown. */
  int32_t (*ShowVxVideo)(tarmj_props* self, int32_t index, int32_t show, int32_t x);
  void (*UpdataMyProp)(tarmj_props* self, int32_t update);
  /* *flag: 1 when the program ends, else 0. */
  void (*InitExit)(tarmj_props* self, int32_t* flag);
} tarmj_props_table;

typedef const tarmj_props_table* (*tarmj_props_entry_fn)(uint32_t abi);

#ifdef __cplusplus
}
#endif

#endif /* TARMJ_PROPS_ABI_H */
