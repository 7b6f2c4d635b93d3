// Placeholders of the table layout's services until it lands.
#include "table/table_layout.h"

void ShowZhiNan() {
  // PENDING: custom(0).seat = 1 when it is 0; ZhiNan shows g_zhiNanGif(BitIndex(seat)).
}
