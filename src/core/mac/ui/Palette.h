#pragma once

#include <cstdint>

// One ramp of a brand colour set: ten packed colours 0x00RRGGBB, from hex1 (lightest)
// to hex10 (darkest). There is no alpha.
struct Palette {
  std::uint32_t hex1, hex2, hex3, hex4, hex5, hex6, hex7, hex8, hex9, hex10;

  friend bool operator==(const Palette&, const Palette&) = default;

  // The predefined ramps. Some entries repeat on purpose: gray and cloud are the same
  // ramp, tangerine's fourth shade is pink's, crimson's fifth and sixth are equal, and
  // alert has two colours followed by zeros. The colour sets' default ramps are sky (A),
  // orange (B) and magic (C).
  static const Palette red, blue, gold, tangerine, green, purple, gray, violet, orange, sky, magic, pink, teal, olive,
      slate, plum, coral, cloud, frost, dusk, crimson, alert;
};

inline const Palette Palette::red{0xFFF2F4, 0xFFE1E6, 0xFABCC5, 0xF78394, 0xED596F,
                                  0xE71D3A, 0xD21C35, 0xA9172C, 0x7E1021, 0x5C0C18};
inline const Palette Palette::blue{0xEEF7FF, 0xDEEDFD, 0xBDDBF4, 0x84BAEB, 0x3B8FDE,
                                   0x1176D4, 0x0D66B8, 0x09549C, 0x0A4276, 0x072D52};
inline const Palette Palette::gold{0xFFF5DD, 0xFFE29C, 0xFFD560, 0xE8B520, 0xBE8A0D,
                                   0x9A6F07, 0x855F07, 0x715005, 0x5A4206, 0x3B2B04};
inline const Palette Palette::tangerine{0xFFF3E3, 0xFFD69B, 0xFFB55F, 0xF57AA3, 0xE65F14,
                                        0xD04A00, 0xB54102, 0x983702, 0x7A2D00, 0x541F00};
inline const Palette Palette::green{0xEDF7ED, 0xD1EAD1, 0xA3D4A3, 0x79C679, 0x35A335,
                                    0x048A04, 0x047103, 0x015E02, 0x024D03, 0x023302};
inline const Palette Palette::purple{0xF7F5FF, 0xE3DBFF, 0xCCBDFE, 0xBCA9FA, 0x9375F2,
                                     0x8956F0, 0x683AC8, 0x532CA6, 0x3F1C86, 0x2A1359};
inline const Palette Palette::gray{0xFAFAFA, 0xF6F6F6, 0xECECEC, 0xDADADA, 0x949494,
                                   0x757575, 0x646464, 0x525252, 0x3C3C3C, 0x1C1C1C};
inline const Palette Palette::violet{0xF7F5FF, 0xDED6FF, 0xC2B4FF, 0xA793FF, 0x866BFF,
                                     0x6840F7, 0x461DD9, 0x2D04BF, 0x290B97, 0x1C056F};
inline const Palette Palette::orange{0xFEF3E9, 0xFEC491, 0xFEAD64, 0xF58525, 0xE06107,
                                     0xCA500F, 0xB0430C, 0x983600, 0x772700, 0x571D00};
inline const Palette Palette::sky{0xEAF7FC, 0xB0E3F4, 0x75CFEC, 0x00A7DB, 0x0093C4,
                                  0x007FAD, 0x006C94, 0x005A75, 0x00465C, 0x003342};
inline const Palette Palette::magic{0xF2F4F9, 0xD2D9ED, 0xB2BEE0, 0x91A3D4, 0x7188C7,
                                    0x5773BF, 0x425BA1, 0x334A88, 0x24386E, 0x002244};
inline const Palette Palette::pink{0xFDF2F5, 0xFBCADA, 0xF8A2BF, 0xF57AA3, 0xED3E79,
                                   0xD81E5D, 0xBF1B52, 0xA61747, 0x8C143C, 0x610E29};
inline const Palette Palette::teal{0xE8F7F2, 0xC0EADB, 0x86E0C2, 0x24C991, 0x1A9C6E,
                                   0x16825C, 0x12694A, 0x0D4F38, 0x0A3C2B, 0x07291D};
inline const Palette Palette::olive{0xF4F6EA, 0xE0EAB8, 0xCCDE87, 0xA3C523, 0x7E9E06,
                                    0x637D05, 0x536904, 0x415203, 0x303D02, 0x202902};
inline const Palette Palette::slate{0xEBF9FC, 0xC9E5EA, 0xACD5DD, 0x6EADBA, 0x5F96A1,
                                    0x4F7E87, 0x41666E, 0x324E54, 0x273E42, 0x1D2D30};
inline const Palette Palette::plum{0xF6F1F9, 0xDDCBE9, 0xC4A4D9, 0xB389D0, 0xA775C9,
                                   0x945EB9, 0x794D96, 0x5E3C75, 0x3F284F, 0x2D1C38};
inline const Palette Palette::coral{0xFEF3F1, 0xFAC3BB, 0xFAA094, 0xFA7D6D, 0xEB4F3B,
                                    0xD24634, 0xB83E2E, 0x9E3528, 0x7A291F, 0x571D16};
inline const Palette Palette::cloud{0xFAFAFA, 0xF6F6F6, 0xECECEC, 0xDADADA, 0x949494,
                                    0x757575, 0x646464, 0x525252, 0x3C3C3C, 0x1C1C1C};
inline const Palette Palette::frost{0xF6F8FC, 0xEDF0F5, 0xDFE4EB, 0xCED2D9, 0x888C94,
                                    0x71747A, 0x5B5E63, 0x46494D, 0x343538, 0x1C1D1F};
inline const Palette Palette::dusk{0xF1F1FA, 0xE3E3F0, 0xD5D5E2, 0xCACAD9, 0xBBBBCC,
                                   0x9E9EAD, 0x7C7C89, 0x595963, 0x40404C, 0x2F2F39};
inline const Palette Palette::crimson{0xFCEDF1, 0xFCD0DB, 0xFC9DB2, 0xF76981, 0xE22D43,
                                      0xE22D43, 0xDA1B2C, 0xBF1025, 0xA00721, 0x8E0A26};
inline const Palette Palette::alert{0xF54250, 0xCC313D, 0x000000, 0x000000, 0x000000,
                                    0x000000, 0x000000, 0x000000, 0x000000, 0x000000};
