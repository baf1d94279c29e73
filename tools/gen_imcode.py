#!/usr/bin/env python3
"""Builds src/foundation/imcode_table.cpp, the pinyin tables behind IMCode.

The readings come from Unicode's Unihan database (field kMandarin, Debian
package unicode-data).  Every GBK double-byte code is decoded with Python's
'gbk' codec and given the syllable number of its reading; the result is a
126 x 191 table indexed by (lead - 0x81) * 191 + (trail - 0x40).

Usage: tools/gen_imcode.py [--unihan FILE] [--output FILE]
Run it from anywhere; the defaults point at the system Unihan file and at the
source tree this script lives in.  The output is committed, so the build does
not need Python or unicode-data.
"""

import argparse
import bz2
import collections
import os
import sys
import unicodedata

DEFAULT_UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              "..", "src", "foundation", "imcode_table.cpp")

# Syllables 1..393 in alphabetical order.  The table predates the entries
# appended after it, so "lv"/"nv" (lü, nü) and the rare "ei", "m", "n",
# "dia", "cen", "nou" are not in this part, while lüe/nüe are spelled
# "lue"/"nue" as in the old input methods.
ALPHABETICAL = """
a ai an ang ao
ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu
ca cai can cang cao ce ceng cha chai chan chang chao che chen cheng chi chong
chou chu chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo
da dai dan dang dao de deng di dian diao die ding diu dong dou du duan dui dun
duo
e en er
fa fan fang fei fen feng fou fu
ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo
ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo
ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun
ka kai kan kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo
la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu long lou
lu luan lue lun luo
ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu
na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nu
nuan nue nuo
o ou
pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pu
qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun
ran rang rao re ren reng ri rong rou ru ruan rui run ruo
sa sai san sang sao se sen seng sha shai shan shang shao she shen sheng shi shou
shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo
ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
wa wai wan wang wei wen weng wo wu
xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun
ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun
za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhen zheng zhi
zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui
zun zuo
""".split()

# 394 is deliberately empty; 395..405 were added after the alphabetical part.
APPENDED = ["", "ei", "m", "n", "dia", "cen", "nou", "jv", "qv", "xv", "lv", "nv"]

SYLLABLES = ALPHABETICAL + APPENDED

# Characters whose stored reading is fixed by the program (the documented
# examples and the characters most used in shop and article names), or where
# Unihan lists a reading first that is not the everyday one.
OVERRIDES = {
    "行": "hang", "长": "zhang", "重": "zhong", "乐": "le",
    "啊": "a", "埃": "ai", "中": "zhong", "国": "guo", "服": "fu", "装": "zhuang",
    "地": "di",    # Unihan: de di
    "似": "si",    # Unihan: shi
    "嗲": "dia",   # Unihan: die; the table has its own entry
}

# Unihan syllables missing from the table, when none of the character's
# other readings is in it either: the nearest entry with the same initial.
FALLBACK = {
    "fo": "fu", "lve": "lue", "nve": "nue", "pou": "po", "shei": "shui",
    "kei": "ke", "den": "deng", "hm": "hen", "lo": "luo", "rua": "ruo",
    "chua": "chuo", "nun": "nen", "fiao": "fu", "eng": "en", "ng": "n",
}

# Lead bytes that carry readings: GBK/3 and GBK/4 extensions, GB2312 levels
# 1 and 2.  The symbol rows 0xA1..0xA9 never get one.
READING_LEADS = (list(range(0x81, 0xA1)) + list(range(0xAA, 0xB0))
                 + list(range(0xB0, 0xF8)) + list(range(0xF8, 0xFF)))

ROW = 191  # trail bytes 0x40..0xFE


def plain(reading):
    """'lǜ' -> 'lv', 'zhuāng' -> 'zhuang', 'ḿ' -> 'm'."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":          # diaeresis: ü
            if out and out[-1] == "u":
                out[-1] = "v"
        elif not unicodedata.combining(ch):
            out.append(ch)
    return "".join(out)


def load_mandarin(path):
    readings = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field == "kMandarin":
                readings[chr(int(code[2:], 16))] = value.split()
    return readings


def build_index(readings, numbers, report):
    index = [0] * (126 * ROW)
    for lead in READING_LEADS:
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(ch) != 1:
                continue
            if ch in OVERRIDES:
                candidates = [OVERRIDES[ch]]
            elif ch in readings:
                candidates = [plain(r) for r in readings[ch]]
            else:
                continue
            syllable = next((s for s in candidates if s in numbers), None)
            if syllable is None:
                syllable = FALLBACK.get(candidates[0])
                report[(candidates[0], syllable)].append(ch)
                if syllable is None:
                    continue
            elif syllable != candidates[0]:
                report[(candidates[0], syllable)].append(ch)
            index[(lead - 0x81) * ROW + (trail - 0x40)] = numbers[syllable]
    return index


def write_table(path, index):
    lines = [
        "// Generated by tools/gen_imcode.py from Unihan kMandarin -- do not edit by hand.",
        "",
        '#include "imcode_table.h"',
        "",
        "namespace IMCode::Table {",
        "",
        "const char *const syllables[syllableCount] = {",
    ]
    for start in range(0, len(SYLLABLES), 10):
        chunk = SYLLABLES[start:start + 10]
        lines.append("    /* %3d */ " % (start + 1)
                     + " ".join('"%s",' % s for s in chunk))
    lines += [
        "};",
        "",
        "// One row per lead byte 0x81..0xFE, one column per trail byte 0x40..0xFE.",
        "const std::uint16_t charIndex[leadCount * trailCount] = {",
    ]
    for row in range(126):
        values = index[row * ROW:(row + 1) * ROW]
        lines.append("// 0x%02X" % (0x81 + row))
        lines.append(",".join(str(v) for v in values) + ",")
    lines += ["};", "", "} // namespace IMCode::Table", ""]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", default=DEFAULT_UNIHAN)
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    args = parser.parse_args()

    if len(ALPHABETICAL) != 393 or ALPHABETICAL != sorted(ALPHABETICAL) \
            or len(set(SYLLABLES)) != len(SYLLABLES) or len(SYLLABLES) != 405:
        sys.exit("syllable table is malformed")
    numbers = {s: n for n, s in enumerate(SYLLABLES, start=1) if s}

    report = collections.defaultdict(list)
    index = build_index(load_mandarin(args.unihan), numbers, report)
    write_table(os.path.normpath(args.output), index)

    print("%d characters have a reading" % sum(1 for v in index if v))
    for (source, target), chars in sorted(report.items(), key=lambda kv: kv[0][0]):
        print("  %-5s -> %-6s %3d  %s" % (source, target or "(none)", len(chars),
                                          "".join(chars[:12])))


if __name__ == "__main__":
    main()
