/*
 * Checks the charts' SVG text by parsing it back into a tree of elements and holding the shapes in
 * it against yearly totals taken from the same plans. XmlReader turns the text into an Element
 * tree, All and Points pull shapes and coordinates out of it, and the Expect helpers compare those
 * with the figures. The helpers work out the pixels per yen from the drawing itself, so they don't
 * depend on a fixed layout; ExpectBarsFollow also returns the baseline that ExpectLineFollows
 * needs, so the bars are checked first. The pointers All returns point into the tree, so the
 * parsed root has to stay alive while they are in use.
 */
#include "calc/report/chart_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"
#include "plan_fixtures.h"
#include "together_fixtures.h"

namespace {

// One parsed element, owning its children by value. Text on either side of a child or comment is
// joined into the one text field, so its position relative to the children is lost.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;  // values unescaped
    std::vector<Element> children;
    std::string text;  // the character data directly inside, unescaped

    // A missing attribute reads as "", the same as an empty one. Number then makes std::stod
    // throw, so a shape lacking a coordinate stops the test instead of counting as 0.
    std::string Attribute(const std::string& key) const
    {
        const auto found = attributes.find(key);
        return found != attributes.end() ? found->second : "";
    }
    double Number(const std::string& key) const { return std::stod(Attribute(key)); }
};

// A strict reader of the XML the chart writes: an optional declaration, one
// root element, quoted attributes, comments, character data and the
// predefined and numeric entities. A raw ">" in character data counts as a
// fault too, since every text is to be escaped.
class XmlReader {
public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit XmlReader(std::string_view text) : text_(text) {}

    // The root element, or an empty optional with fault() saying why.
    std::optional<Element> Document()
    {
        // The declaration is accepted at byte 0 and nowhere else; its contents are skipped unread.
        if (text_.substr(0, 5) == "<?xml") {
            const std::size_t end = text_.find("?>");
            if (end == std::string_view::npos) {
                Fail("unterminated declaration");
                return std::nullopt;
            }
            at_ = end + 2;
        }
        SkipSpace();
        Element root;
        if (!ReadElement(root)) {
            return std::nullopt;
        }
        SkipSpace();
        // For "<a/><b/>" the root ends at byte 4 of 8, so the second element is reported here.
        if (at_ != text_.size()) {
            Fail("content after the root element");
            return std::nullopt;
        }
        return root;
    }

    const std::string& fault() const { return fault_; }

private:
    // Keeps the first fault, since callers may call Fail again on the way out: a raw "<" inside an
    // attribute stays the reported cause although ReadElement then adds "unterminated attribute".
    // Returning false lets callers fail and return in one statement.
    bool Fail(const std::string& why)
    {
        if (fault_.empty()) {
            fault_ = why + " at byte " + std::to_string(at_);
        }
        return false;
    }

    bool More() const { return at_ < text_.size(); }
    // At the end of the text substr gives an empty view, so this is false for a non-empty s. at_
    // must not move past the end, because substr would then throw.
    bool Next(std::string_view s) const { return text_.substr(at_, s.size()) == s; }

    // Tells whether it skipped anything, which ReadElement uses to insist on space before an
    // attribute.
    bool SkipSpace()
    {
        const std::size_t start = at_;
        while (More() && std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
        return at_ > start;
    }

    bool ReadName(std::string& name)
    {
        const std::size_t start = at_;
        // The casts matter for the bytes of Japanese text: passing a negative char to isalnum is
        // undefined.
        while (More() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                          std::string_view("_:-.").find(text_[at_]) != std::string_view::npos)) {
            ++at_;
        }
        name = std::string(text_.substr(start, at_ - start));
        // The first character is judged after the whole name is consumed, so the byte in the fault
        // lies behind the name: "<1a>" fails at byte 3.
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' ||
            name[0] == '.') {
            return Fail("bad name");
        }
        return true;
    }

    // Unescapes text up to stop, which it does not consume.
    bool ReadCharacters(char stop, std::string& out)
    {
        // Appends to out without clearing it, which lets ReadElement gather text in pieces.
        // Running out of input also returns true, so the caller has to check More() to learn
        // whether stop was found.
        while (More() && text_[at_] != stop) {
            const char c = text_[at_];
            // With '<' as the stop the loop ends before reaching one, so the first test catches
            // "<" inside attribute values. A raw ">" is refused in character data but accepted in
            // an attribute.
            if (c == '<' || (c == '>' && stop == '<')) {
                return Fail(std::string("raw '") + c + "'");
            }
            if (c != '&') {
                out += c;
                ++at_;
                continue;
            }
            const std::size_t end = text_.find(';', at_);
            if (end == std::string_view::npos) {
                return Fail("unterminated entity");
            }
            const std::string_view entity = text_.substr(at_ + 1, end - at_ - 1);
            static const std::map<std::string_view, char> kNamed = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            if (const auto named = kNamed.find(entity); named != kNamed.end()) {
                // Numeric entities are read in decimal: "&#38;" gives "&", while the hexadecimal
                // "&#x26;" is refused as unknown. The size test is needed for "&#;", which has no
                // digits yet would pass the digit search.
                out += named->second;
            } else if (entity.size() > 1 && entity[0] == '#' &&
                       entity.find_first_not_of("0123456789", 1) == std::string_view::npos) {
                out += static_cast<char>(std::stoi(std::string(entity.substr(1))));
            } else {
                return Fail("unknown entity &" + std::string(entity) + ";");
            }
            at_ = end + 1;
        }
        return true;
    }

    // Expects at_ on the "<" and, on success, leaves it just behind the element. The first loop
    // reads attributes up to the end of the start tag, the second reads content and calls this
    // method again for each child.
    bool ReadElement(Element& element)
    {
        if (!Next("<")) {
            return Fail("no element");
        }
        ++at_;
        if (!ReadName(element.name)) {
            return false;
        }
        for (;;) {
            // The space is noted first and judged only once both tag ends are ruled out, so "<b/>"
            // and "<b />" both pass while x="1"y="2" fails.
            const bool spaced = SkipSpace();
            if (Next("/>")) {
                at_ += 2;
                return true;
            }
            if (Next(">")) {
                ++at_;
                break;
            }
            std::string key;
            if (!spaced) {
                return Fail("no space before an attribute");
            }
            if (!ReadName(key)) {
                return false;
            }
            SkipSpace();
            if (!Next("=")) {
                return Fail("attribute without a value");
            }
            ++at_;
            SkipSpace();
            if (!Next("\"") && !Next("'")) {
                return Fail("unquoted attribute");
            }
            // The value runs to the same kind of quote that opened it, so the other kind may stand
            // inside.
            const char quote = text_[at_++];
            std::string value;
            // Without the More() test a value cut off by the end of the text would pass, and the
            // step over its closing quote would carry at_ beyond the end.
            if (!ReadCharacters(quote, value) || !More()) {
                return Fail("unterminated attribute");
            }
            ++at_;
            // emplace leaves an existing key alone and reports false, which is how a repeated
            // attribute is noticed.
            if (!element.attributes.emplace(key, value).second) {
                return Fail("duplicate attribute " + key);
            }
        }
        for (;;) {
            if (!ReadCharacters('<', element.text)) {
                return false;
            }
            if (!More()) {
                return Fail("unclosed <" + element.name + ">");
            }
            // End tags and comments also begin with "<", so both are tested before the rest is
            // taken for a child; otherwise ReadName would meet "/" or "!" and report a bad name.
            if (Next("</")) {
                at_ += 2;
                std::string name;
                if (!ReadName(name) || name != element.name) {
                    return Fail("</" + name + "> closes <" + element.name + ">");
                }
                SkipSpace();
                if (!Next(">")) {
                    return Fail("unterminated end tag");
                }
                ++at_;
                return true;
            }
            if (Next("<!--")) {
                // The search starts behind the four opening characters, so the dashes of "<!-->"
                // can't both open and close a comment.
                const std::size_t end = text_.find("-->", at_ + 4);
                if (end == std::string_view::npos) {
                    return Fail("unterminated comment");
                }
                at_ = end + 3;
                continue;
            }
            // The child is filled in place. The reference stays valid through the recursion, which
            // adds to the child's own vector and not to this one.
            element.children.emplace_back();
            if (!ReadElement(element.children.back())) {
                return false;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string fault_;
};

// Malformed text is recorded as a failure together with the reader's reason, and the caller gets
// an element without name or children.
Element Parse(const std::string& svg)
{
    XmlReader reader(svg);
    const std::optional<Element> root = reader.Document();
    EXPECT_TRUE(root.has_value()) << reader.fault();
    return root.value_or(Element{});
}

// Visits the element itself and then its children in order, so matches come out in document order.
// The tests rely on that when they index bars, lines and labels.
void Collect(const Element& element, const std::string& name, std::vector<const Element*>& found)
{
    if (element.name == name) {
        found.push_back(&element);
    }
    for (const Element& child : element.children) {
        Collect(child, name, found);
    }
}

std::vector<const Element*> All(const Element& root, const std::string& name)
{
    std::vector<const Element*> found;
    Collect(root, name, found);
    return found;
}

// Splits a "points" attribute at white space and then at the comma: "60,470 80,285" gives (60,
// 470) and (80, 285). It serves polygons as well as polylines.
std::vector<std::pair<double, double>> Points(const Element& polyline)
{
    std::vector<std::pair<double, double>> points;
    std::istringstream in(polyline.Attribute("points"));
    std::string point;
    while (in >> point) {
        const std::size_t comma = point.find(',');
        points.emplace_back(std::stod(point.substr(0, comma)), std::stod(point.substr(comma + 1)));
    }
    return points;
}

// Coordinates are written to the hundredth of a pixel.
constexpr double kRounding = 0.006;

// The bars of one series follow the yearly summary: one principal and one
// interest bar a year, stacked on a common baseline, heights in proportion
// to the yen on one scale. Returns the baseline.
double ExpectBarsFollow(const Element& bars, const std::vector<YearTotals>& years,
                        std::string_view seriesName)
{
    const std::vector<const Element*> rects = All(bars, "rect");
    EXPECT_EQ(rects.size(), 2 * years.size());
    // ASSERT_EQ can't be used here, as it returns without a value and this function returns a
    // double. Going on with the wrong number of bars would index past the end of rects. The years
    // must not be empty, and some principal must have been repaid.
    if (rects.size() != 2 * years.size()) {
        return 0;
    }
    // The scale from the tallest principal bar, where rounding matters least.
    std::size_t tallest = 0;
    for (std::size_t i = 0; i < years.size(); ++i) {
        tallest = years[i].principal > years[tallest].principal ? i : tallest;
    }
    // An error of 0.005 pixels is one part in 40,000 of a 200-pixel bar but one in 400 of a
    // 2-pixel bar, and it is multiplied into each height expected below.
    const double scale = rects[2 * tallest]->Number("height") / years[tallest].principal;
    // y grows downwards in SVG, so y plus height is a bar's foot: 270 + 200 puts the baseline at
    // 470.
    const double baseline = rects[0]->Number("y") + rects[0]->Number("height");
    // Below any x on the canvas, so that a first bar at x = 0 would still count as further right.
    double previousX = -1;
    for (std::size_t i = 0; i < years.size(); ++i) {
        SCOPED_TRACE(years[i].year);
        // Bars come in pairs by year: rects 0 and 1 belong to the first year, 2 and 3 to the
        // second.
        const Element& principal = *rects[2 * i];
        const Element& interest = *rects[2 * i + 1];
        EXPECT_EQ(principal.Attribute("class"), "principal");
        EXPECT_EQ(interest.Attribute("class"), "interest");
        // seriesName brings its own trailing space, so that an empty name leaves no double space
        // in the title.
        const std::string prefix = std::to_string(years[i].year) + "年 " + std::string(seriesName);
        EXPECT_EQ(All(principal, "title")[0]->text,
                  prefix + "元金 " + GroupedYen(years[i].principal) + "円");
        EXPECT_EQ(All(interest, "title")[0]->text,
                  prefix + "利息 " + GroupedYen(years[i].interest) + "円");
        // Rounding to hundredths is off by up to 0.005. The tolerance is doubled because two
        // rounded figures enter the comparison, here the height and the scale, below y and height.
        EXPECT_NEAR(principal.Number("height"), years[i].principal * scale, 2 * kRounding);
        EXPECT_NEAR(interest.Number("height"), years[i].interest * scale, 2 * kRounding);
        EXPECT_NEAR(principal.Number("y") + principal.Number("height"), baseline, 2 * kRounding);
        // The foot of the interest bar rests on the top of the principal bar.
        EXPECT_NEAR(interest.Number("y") + interest.Number("height"), principal.Number("y"),
                    2 * kRounding);
        EXPECT_EQ(principal.Number("x"), interest.Number("x"));
        EXPECT_GT(principal.Number("x"), previousX);
        previousX = principal.Number("x");
    }
    return baseline;
}

// The line starts at the amount borrowed and has a point at each year end,
// on one scale with 0 at the baseline.
void ExpectLineFollows(const Element& polyline, int32_t amount,
                       const std::vector<YearTotals>& years, double baseline)
{
    const std::vector<std::pair<double, double>> points = Points(polyline);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(points.size(), years.size() + 1);
    // Pixels per yen, from the first point at the full amount. With a baseline of 470, a start at
    // 100 and 30,000,000 yen borrowed, a balance of 15,000,000 belongs at 470 - 185 = 285.
    const double scale = (baseline - points[0].second) / amount;
    for (std::size_t i = 0; i < years.size(); ++i) {
        SCOPED_TRACE(years[i].year);
        // points[0] is the moment of borrowing, so the end of years[i] is at index i + 1.
        EXPECT_NEAR(points[i + 1].second, baseline - years[i].balance * scale, 2 * kRounding);
        EXPECT_GT(points[i + 1].first, points[i].first);
    }
}

// The anchor tells the kinds of text apart: "end" for the balance ticks on the left, "start" for
// the payment ticks and then the legend, "middle" for the titles and years.
std::vector<std::string> TextsAnchored(const Element& root, const std::string& anchor)
{
    std::vector<std::string> texts;
    for (const Element* text : All(root, "text")) {
        if (text->Attribute("text-anchor") == anchor) {
            texts.push_back(text->text);
        }
    }
    return texts;
}

// The 420 monthly payments start during 2025 and run into 2060, so they touch 36 calendar years,
// not 35.
Plan ThirtyFiveYears(RepaymentMethod method)
{
    return PlainPlan(method, Terms(30'000'000, 0.015, 420, 2025, 4));
}

}  // namespace

// The other tests take a successful parse as proof of well-formed output, so the reader's own
// strictness is tested first.
TEST(ChartSvg, TheReaderRefusesMalformedXml)
{
    const struct Case {
        const char* xml;
        bool wellFormed;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<a x=\"1\"><b/>t&amp;&#38;</a>\n", true},
        {"<a><b></a></b>", false},
        {"<a>x < y</a>", false},
        {"<a>x > y</a>", false},
        {"<a>A & B</a>", false},
        {"<a x=1/>", false},
        {"<a x=\"1\" x=\"2\"/>", false},
        {"<a x=\"<\"/>", false},
        {"<a/><b/>", false},
        {"<a>", false},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since fault() is empty when malformed text is wrongly
        // accepted.
        SCOPED_TRACE(c.xml);
        XmlReader reader(c.xml);
        EXPECT_EQ(reader.Document().has_value(), c.wellFormed) << reader.fault();
    }
}

TEST(ChartSvg, BarsAndLineFollowTheYearlySummary)
{
    const struct Case {
        const char* name;
        Plan plan;
    } cases[] = {
        {"35 years, equal payment", ThirtyFiveYears(RepaymentMethod::EqualPayment)},
        {"35 years, equal principal", ThirtyFiveYears(RepaymentMethod::EqualPrincipal)},
        {"a prepayment year stands tall", BonusPrepayRatePlan()},
        {"a single year", PlainPlan(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.03, 12, 2004, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected figures come from the same rows the chart is drawn from, so this tests the
        // drawing and not the loan arithmetic.
        const std::vector<YearTotals> years = YearlySummary(c.plan.rows);
        const Element root = Parse(PlanChartSvg(c.plan, "返済計画"));
        EXPECT_EQ(root.name, "svg");
        EXPECT_EQ(root.Attribute("xmlns"), "http://www.w3.org/2000/svg");
        const std::vector<const Element*> groups = All(root, "g");
        ASSERT_EQ(groups.size(), 1u);
        // A single plan's bar titles carry no series name, hence the empty one.
        const double baseline = ExpectBarsFollow(*groups[0], years, "");
        const std::vector<const Element*> lines = All(root, "polyline");
        ASSERT_EQ(lines.size(), 1u);
        ExpectLineFollows(*lines[0], c.plan.terms.amountYen, years, baseline);
        EXPECT_NEAR(Points(*lines[0]).back().second, baseline, kRounding);  // repaid
    }
}

// Ticks are in units of 10,000 yen, so 30,000,000 yen reads 3000. Larger figures take a comma
// every four digits: 1,000,000,000 yen is 100,000 units, written "10,0000".
TEST(ChartSvg, AxesInTenThousandsOfYenWithRoundSteps)
{
    const struct Case {
        const char* name;
        Plan plan;
        std::vector<std::string> balanceTicks;  // left, bottom to top
        std::vector<std::string> paymentTicks;  // right, bottom to top
        std::vector<std::string> yearLabels;
    } cases[] = {
        // At most 1,3xx,xxx yen a year: steps of 50万円.
        {"35 years", ThirtyFiveYears(RepaymentMethod::EqualPayment),
         {"0", "1000", "2000", "3000"},
         {"0", "50", "100", "150"},
         {"2025", "2030", "2035", "2040", "2045", "2050", "2055", "2060"}},
        // 10,000 yen repaid within a year: fractions of a 万円.
        {"10,000 yen", PlainPlan(RepaymentMethod::EqualPayment, Terms(10'000, 0.03, 12, 2004, 1)),
         {"0", "0.2", "0.4", "0.6", "0.8", "1"},
         {"0", "0.5", "1", "1.5"},
         {"2004"}},
        {"a hundred thousand 万円 at 10 %",
         PlainPlan(RepaymentMethod::EqualPayment, Terms(1'000'000'000, 0.10, 24, 2004, 1)),
         {"0", "2,0000", "4,0000", "6,0000", "8,0000", "10,0000"},
         {"0", "2,0000", "4,0000", "6,0000"},
         {"2004", "2005"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Element root = Parse(PlanChartSvg(c.plan, ""));
        EXPECT_EQ(TextsAnchored(root, "end"), c.balanceTicks);
        std::vector<std::string> right = TextsAnchored(root, "start");
        // Should there be too few texts, resize pads with empty strings and the comparison still
        // fails.
        right.resize(c.paymentTicks.size());  // the legend's texts follow
        EXPECT_EQ(right, c.paymentTicks);
        std::vector<std::string> middle = TextsAnchored(root, "middle");
        // Four is the least the indexes below can work with: three titles in front and one behind,
        // which leaves an empty range of years. The chart title keeps its place at index 0 even
        // though it is empty here.
        ASSERT_GE(middle.size(), 4u);
        // Title, the two axis titles, the years, then the year axis's title.
        EXPECT_EQ(middle[1], "残高（万円）");
        EXPECT_EQ(middle[2], "年間返済額（万円）");
        EXPECT_EQ(middle.back(), "年");
        EXPECT_EQ(std::vector<std::string>(middle.begin() + 3, middle.end() - 1), c.yearLabels);
    }
}

TEST(ChartSvg, ComparisonDrawsBothMethods)
{
    const Plan equalPayment = ThirtyFiveYears(RepaymentMethod::EqualPayment);
    const Plan equalPrincipal = ThirtyFiveYears(RepaymentMethod::EqualPrincipal);
    const Element root = Parse(CompareChartSvg(equalPayment, equalPrincipal, "比較"));
    const std::vector<const Element*> groups = All(root, "g");
    ASSERT_EQ(groups.size(), 2u);
    const std::vector<YearTotals> paymentYears = YearlySummary(equalPayment.rows);
    const std::vector<YearTotals> principalYears = YearlySummary(equalPrincipal.rows);
    const double baseline = ExpectBarsFollow(*groups[0], paymentYears, "元利均等 ");
    // The second series gets all the bar checks as well, and its baseline has to agree with the
    // first, so both stand on one axis.
    EXPECT_NEAR(ExpectBarsFollow(*groups[1], principalYears, "元金均等 "), baseline, kRounding);
    // Side by side: equal principal's bar right next to equal payment's.
    const Element& left = *All(*groups[0], "rect")[0];
    const Element& right = *All(*groups[1], "rect")[0];
    EXPECT_NEAR(right.Number("x"), left.Number("x") + left.Number("width"), 2 * kRounding);
    const std::vector<const Element*> lines = All(root, "polyline");
    ASSERT_EQ(lines.size(), 2u);
    ExpectLineFollows(*lines[0], equalPayment.terms.amountYen, paymentYears, baseline);
    ExpectLineFollows(*lines[1], equalPrincipal.terms.amountYen, principalYears, baseline);
    EXPECT_EQ(lines[1]->Attribute("stroke-dasharray"), "6 4");
    // The equal-principal balance falls faster.
    EXPECT_GT(Points(*lines[1])[10].second, Points(*lines[0])[10].second);

    std::vector<std::string> legend = TextsAnchored(root, "start");
    // The payment ticks share this anchor and come first, so the last six are kept: four kinds of
    // bar, then two balance lines.
    legend.erase(legend.begin(), legend.end() - 6);
    EXPECT_EQ(legend, (std::vector<std::string>{"元利均等 元金", "元利均等 利息", "元金均等 元金",
                                                "元金均等 利息", "元利均等 残高", "元金均等 残高"}));
}

TEST(ChartSvg, EveryTextIsEscapedAndNothingIsFetched)
{
    const std::string title = "A & B <C> \"D\"";
    const std::string svg = PlanChartSvg(TypicalPlan(), title);
    const Element root = Parse(svg);
    // Reading the title back shows that escaping lost nothing. It appears twice, as the title
    // element and as the visible heading.
    EXPECT_EQ(All(root, "title")[0]->text, title);
    EXPECT_EQ(TextsAnchored(root, "middle")[0], title);
    // Looks at the raw text, because the parsed tree no longer shows how a character was written.
    EXPECT_NE(svg.find("A &amp; B &lt;C&gt; &quot;D&quot;"), std::string::npos);
    EXPECT_EQ(svg.find("A & B"), std::string::npos);
    // Plain substring searches for the constructs that would run code or pull in other resources;
    // "href" covers "xlink:href" too.
    for (const char* fetching : {"<script", "href", "url(", "<image", "<style", "@import",
                                 "<foreignObject", "<use"}) {
        EXPECT_EQ(svg.find(fetching), std::string::npos) << fetching;
    }
    std::vector<std::string> legend = TextsAnchored(root, "start");
    legend.erase(legend.begin(), legend.end() - 3);
    EXPECT_EQ(legend, (std::vector<std::string>{"元金", "利息", "残高"}));
    EXPECT_EQ(svg.back(), '\n');
}

// Uses exact coordinates, unlike the tests that work out a scale: the plot reaches from y = 100
// down to y = 470. A change to the chart's vertical layout has to be carried over here.
TEST(ChartSvg, LoansTogetherStackEachLoansShareUnderTheCombinedBalance)
{
    Together together = FourLoansOfABillionYen();
    // The label has to change before the chart is drawn, as it appears in a band's title and in
    // the legend.
    together.loans[0].label = "A&B<C>\"";
    const std::string svg = TogetherChartSvg(together, TogetherChartTitle(together));
    const Element root = Parse(svg);
    EXPECT_EQ(svg.find("A&B"), std::string::npos);
    EXPECT_NE(svg.find("A&amp;B&lt;C&gt;&quot;"), std::string::npos);
    // The sum is 4,000,000,000 yen, or 400,000 units of 10,000, grouped by four digits as
    // "40,0000".
    EXPECT_EQ(All(root, "title")[0]->text, "ローン4本の合計　40,0000万円");

    // Each band's lower edge is the upper edge of the band before it, run
    // backwards; the first band stands on the baseline.
    const std::vector<const Element*> bands = All(root, "polygon");
    ASSERT_EQ(bands.size(), 4u);
    std::vector<std::pair<double, double>> below;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(All(*bands[i], "title")[0]->text, together.loans[i].label);
        const std::vector<std::pair<double, double>> points = Points(*bands[i]);
        ASSERT_EQ(points.size(), 4u);  // the start of 2025 and its end, up and back
        const std::vector<std::pair<double, double>> top(points.begin(), points.begin() + 2);
        // The outline runs left to right along the top and back along the bottom, so the last two
        // points are swapped to give both edges the same direction.
        const std::vector<std::pair<double, double>> bottom{points[3], points[2]};
        if (i == 0) {
            EXPECT_EQ(bottom[0].second, 470);
            EXPECT_EQ(bottom[1].second, 470);
        } else {
            // Compared without tolerance: neighbouring bands must have the very same written
            // coordinates on their shared edge, leaving no gap or overlap.
            EXPECT_EQ(bottom, below);
        }
        // After the loop this holds the top of the last band, which the balance line is compared
        // with below.
        below = top;
    }
    // The line is the stack's top: 40億円 borrowed at the top of the axis,
    // nothing owed at the end of 2025.
    const std::vector<const Element*> lines = All(root, "polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Points(*lines[0]), below);
    EXPECT_EQ(below[0].second, 100);
    EXPECT_EQ(below[1].second, 470);

    std::vector<std::string> legend = TextsAnchored(root, "start");
    legend.erase(legend.begin(), legend.end() - 5);
    EXPECT_EQ(legend, (std::vector<std::string>{"A&B<C>\"", "ローン2", "ローン3", "ローン4",
                                                "合計 残高"}));
}

TEST(ChartSvg, LoansTogetherBandsFollowEachLoansYearEndBalances)
{
    // Both loans borrowed in 2025; the spouse's repaid in 2050, ten years
    // before the other.
    const Together together = TogetherOf(PairLoanWithCredits());
    const Element root = Parse(TogetherChartSvg(together, ""));
    const std::vector<YearTotals> combined = CombinedYearTotals(together.rows);
    const std::vector<const Element*> bands = All(root, "polygon");
    ASSERT_EQ(bands.size(), 2u);
    // The first band's outline ends at its lower left corner, which lies on the baseline.
    const double baseline = Points(*bands[0]).back().second;
    const std::vector<const Element*> lines = All(root, "polyline");
    ASSERT_EQ(lines.size(), 1u);
    ExpectLineFollows(*lines[0], 50'000'000, combined, baseline);
    const double scale = (baseline - Points(*lines[0])[0].second) / 50'000'000;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::pair<double, double>> points = Points(*bands[i]);
        // Both bands span all the combined years, up and back, including the loan that is repaid
        // early.
        ASSERT_EQ(points.size(), 2 * (combined.size() + 1));
        const std::vector<YearTotals> own = YearlySummary(together.loans[i].plan.rows);
        // Carries the last known balance through years missing from the loan's own summary. The
        // loan repaid in 2050 therefore stays at 0 until the other ends, and its band must have no
        // height there.
        int64_t owed = 0;
        for (std::size_t year = 0; year < combined.size(); ++year) {
            SCOPED_TRACE(combined[year].year);
            for (const YearTotals& totals : own) {
                owed = totals.year == combined[year].year ? totals.balance : owed;
            }
            // The lower edge runs backwards, so its index mirrors the upper one. With 3 years
            // there are 8 points: the end of the first year is at 1 above and 6 below, the end of
            // the third at 3 and 4.
            const double height = points[points.size() - 2 - year].second - points[year + 1].second;
            EXPECT_NEAR(height, owed * scale, 2 * kRounding);
        }
        EXPECT_EQ(owed, 0);
    }
}

TEST(ChartSvg, TitlesNameTheMethodTheAmountTheRateAndTheCount)
{
    const Plan plan = PlainPlan(RepaymentMethod::EqualPrincipal, Terms(30'000'000, 0.015, 420, 2025, 1));
    // The rate is shown as a percentage without trailing zeros: 0.015 gives 1.5, 0.03 gives 3.
    EXPECT_EQ(PlanChartTitle(plan), "元金均等　3000万円　年利 1.5％　420回");
    EXPECT_EQ(PlanChartTitle(TypicalPlan()), "元利均等　1000万円　年利 3％　12回");
    // The comparison's title is built from one plan and names both methods, whichever the plan
    // itself uses; the rate is left out.
    EXPECT_EQ(CompareChartTitle(plan), "元利均等と元金均等　3000万円　420回");
    // Amounts are grouped as the listings group them.
    const Plan large = PlainPlan(RepaymentMethod::EqualPayment, Terms(1'000'000'000, 0.1, 600, 2025, 1));
    EXPECT_EQ(PlanChartTitle(large), "元利均等　10,0000万円　年利 10％　600回");
}
