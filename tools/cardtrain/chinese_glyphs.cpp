/*
 * Draws a fixed set of card characters from four fonts as samples without a class. One renderer is
 * reopened for each font, and a font that will not open or a character it cannot draw is passed
 * over, so the number of samples depends on the installed fonts.
 */
#include "chinese_glyphs.h"

namespace cardtrain {

std::vector<std::string> ChineseTrainingFonts()
{
    return {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/arphic/uming.ttc",
            "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf",
            "/usr/share/fonts/truetype/cns11643/TW-Kai-98_1.ttf"};
}

std::vector<Sample> ChineseGlyphs()
{
    // A character that stands in two groups, as 高 does, is drawn again and so weighs more.
    const std::u16string characters =
        u"王李张刘陈杨黄赵周吴林郑徐孙马朱胡郭何高罗梁宋谢韩唐冯于董萧程曹袁邓许傅沈曾彭吕苏卢蒋蔡贾丁魏薛叶阎余潘杜戴夏钟汪田任姜"
        u"伟芳敏静丽强磊军洋勇杰涛明华平刚娜秀英玲艳霞飞鹏辉建国志红文斌宇浩凯"
        u"销售经理高级工程师市场总监项目技术财务主管行政助董事长副部门主任设计顾问代表专员秘书"
        u"上海北京深圳广州杭州南京天津成都武汉重庆香港蓝石远航华信新达金桥东方"
        u"科技贸易电子咨询有限公司集团股份实业发展中心研究院大学银行投资网络信息"
        u"地址电话传真手机邮编箱网站微信号路街区市省县楼层室座栋大厦广场道";
    std::vector<Sample> out;
    GlyphRenderer renderer;
    GlyphStyle sharp;
    GlyphStyle soft;
    soft.blur = 1;
    soft.threshold = 110;
    for (const std::string& font : ChineseTrainingFonts()) {
        if (!renderer.Open(font)) continue;
        for (char16_t c : characters) {
            // Three sizes by two styles give at most six samples per listed character and font.
            for (int size : {24, 32, 44}) {
                for (GlyphStyle style : {sharp, soft}) {
                    style.pixelSize = size;
                    Sample s{-1, 0, {}};
                    if (!renderer.Render(c, style, &s.image)) continue;
                    if (s.image.width > 255 || s.image.height > 192) continue;
                    out.push_back(std::move(s));
                }
            }
        }
    }
    return out;
}

}  // namespace cardtrain
