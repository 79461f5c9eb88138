// The piezocone channels every reader carries beside depth, qc and fs: the
// same sounding written as GEF, AGS4, a heading-row table and BRO-XML reads to
// the same readings, pore pressures and area ratio; a file without them reads
// as before; BRO-XML documents bring their location and vertical position.
#include "FormatTestText.h"
#include "input/formats/BroXmlReader.h"
#include "input/formats/GefReader.h"
#include "input/formats/Readers.h"
#include "input/formats/TableReader.h"

#include <gtest/gtest.h>

using namespace quarvex;
using namespace quarvex::testing;

namespace {

std::string CptuFixture(const std::string& name)
{
    return std::string(QUARVEX_TEST_DATA_DIR) + "/cptu/" + name;
}

// The u2 of dkr03 in MPa as the files give it (README): the fifth is void.
const ChannelValues kDkr03U2 = {0.005F, 0.020F, 0.060F, 0.085F, std::nullopt,
                                0.030F, 0.035F, 0.040F, 0.045F, 0.120F};

} // namespace

TEST(CptuChannels, EveryFormOfOneSoundingReadsToTheSameReadingsPorePressuresAndAreaRatio)
{
    const ReadOutcome gef = ReadSoundingFile(CptuFixture("dkr03.gef"));
    ASSERT_TRUE(gef.Ok()) << gef.Error;
    const Sounding& reference = gef.Soundings.at(0);
    ASSERT_EQ(reference.Depth.size(), 10U);
    // The corrected depth, not the penetration length, as for any GEF file.
    EXPECT_EQ(reference.Depth[8], 4.499F);
    EXPECT_EQ(reference.Channels.U2, kDkr03U2);
    EXPECT_EQ(reference.Channels.AreaRatio, std::optional<Single>(0.75F));

    struct Form {
        const char* file;
        const char* format;
        bool inclination;
    };
    for (const Form& f : {Form{"dkr03.ags", "AGS4", false}, Form{"dkr03.csv", "Table", true},
                          Form{"dkr03_imbro.xml", "BRO-XML", true}}) {
        SCOPED_TRACE(f.file);
        const ReadOutcome out = ReadSoundingFile(CptuFixture(f.file));
        ASSERT_TRUE(out.Ok()) << out.Error;
        ASSERT_EQ(out.Soundings.size(), 1U);
        const Sounding& s = out.Soundings[0];
        EXPECT_EQ(s.Info.Format, f.format);
        EXPECT_EQ(Readings(s), Readings(reference));
        EXPECT_EQ(s.Channels.U2, kDkr03U2);
        EXPECT_EQ(s.Channels.AreaRatio, std::optional<Single>(0.75F));
        EXPECT_TRUE(s.Channels.U1.empty());
        EXPECT_TRUE(s.Channels.U3.empty());
        if (f.inclination)
            EXPECT_EQ(s.Channels.Inclination, reference.Channels.Inclination);
        else
            EXPECT_TRUE(s.Channels.Inclination.empty());
        EXPECT_EQ(s.DroppedReadings, 0);
    }
}

TEST(CptuChannels, GefReadsEveryPorePressureTheFilesQtAndLeavesOutWhatItCannotConvert)
{
    const formats::GefReader gef;
    struct Case {
        const char* name;
        std::string columns; // columns 4 and 5
        std::string data;
        ChannelValues u1, u2, u3, qt;
    };
    const std::string head =
        "#GEFID= 1, 1, 0\n#COLUMN= 5\n#COLUMNINFO= 1, m, penetration length, 1\n"
        "#COLUMNINFO= 2, MPa, cone resistance, 2\n#COLUMNINFO= 3, MPa, local friction, 3\n";
    const std::vector<Case> cases = {
        {"u1 and u3 in kPa",
         "#COLUMNINFO= 4, kPa, pore pressure u1, 5\n#COLUMNINFO= 5, kPa, pore pressure u3, 7\n",
         "1.0 2.0 0.02 120 35\n1.2 2.5 0.03 -9999 40\n",
         {0.12F, -9.999F},
         {},
         {0.035F, 0.040F},
         {}},
        {"qt as given, void u2",
         "#COLUMNINFO= 4, MPa, pore pressure u2, 6\n#COLUMNINFO= 5, MPa, qt, 13\n"
         "#COLUMNVOID= 4, -9999\n",
         "1.0 2.0 0.02 -9999 2.01\n1.2 2.5 0.03 0.04 2.52\n",
         {},
         {std::nullopt, 0.04F},
         {},
         {2.01F, 2.52F}},
        {"two u2 columns",
         "#COLUMNINFO= 4, MPa, pore pressure u2, 6\n#COLUMNINFO= 5, MPa, pore pressure u2, 6\n",
         "1.0 2.0 0.02 0.1 0.2\n1.2 2.5 0.03 0.1 0.2\n",
         {},
         {},
         {},
         {}},
        // A unit this program does not convert leaves the channel out, never the file.
        {"u2 in bar",
         "#COLUMNINFO= 4, bar, pore pressure u2, 6\n#COLUMNINFO= 5, -, unknown, 99\n",
         "1.0 2.0 0.02 1.2 7\n1.2 2.5 0.03 1.3 7\n",
         {},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome out = gef.ReadText(head + c.columns + "#EOH=\n" + c.data, "t.gef");
        ASSERT_TRUE(out.Ok()) << out.Error;
        const Sounding& s = out.Soundings.at(0);
        EXPECT_EQ(s.Depth.size(), 2U);
        EXPECT_EQ(s.Channels.U1, c.u1);
        EXPECT_EQ(s.Channels.U2, c.u2);
        EXPECT_EQ(s.Channels.U3, c.u3);
        EXPECT_EQ(s.Channels.CorrectedCone, c.qt);
        EXPECT_FALSE(s.Channels.AreaRatio.has_value());
    }
    // Without piezocone columns a sounding has no channels at all, so that its
    // case and everything written from it stay as they were.
    const ReadOutcome plain = gef.ReadText(head.substr(0, head.find("#COLUMN=")) + "#COLUMN= 3\n" +
                                               head.substr(head.find("#COLUMNINFO")) +
                                               "#MEASUREMENTVAR= 3, 1.7, -, nonsense\n#EOH=\n1.0 2.0 0.02\n",
                                           "p.gef");
    ASSERT_TRUE(plain.Ok()) << plain.Error;
    EXPECT_TRUE(plain.Soundings.at(0).Channels.Empty());
}

TEST(CptuChannels, TableChannelsInUnitsThatDoNotGoWithTheReadingsAreLeftOut)
{
    const formats::TableReader table;
    const ReadOutcome out = table.ReadText("Depth [ft],qc [tsf],fs [tsf],u2 [kPa],qt [tsf]\n"
                                           "3.0,20.5,0.3,50,21.1\n3.5,22.0,0.35,55,\n",
                                           "t.csv");
    ASSERT_TRUE(out.Ok()) << out.Error;
    const Sounding& s = out.Soundings.at(0);
    EXPECT_TRUE(s.Channels.U2.empty()); // kPa beside ft and tsf
    EXPECT_EQ(s.Channels.CorrectedCone, (ChannelValues{21.1F, std::nullopt}));
}

TEST(BroXml, ReadsEveryDocumentWithItsLocationVerticalPositionAndCone)
{
    const ReadOutcome out = ReadSoundingFile(CptuFixture("two_imbro_a.xml"));
    ASSERT_TRUE(out.Ok()) << out.Error;
    ASSERT_EQ(out.Soundings.size(), 2U);
    const Sounding& a = out.Soundings[0];
    const Sounding& b = out.Soundings[1];
    EXPECT_EQ(a.Info.Name, "CPT000000099004");
    EXPECT_EQ(b.Info.Name, "CPT000000099005");
    EXPECT_EQ(a.Info.X, "134575.500");
    EXPECT_EQ(a.Info.Y, "455198.250");
    EXPECT_EQ(a.Info.XYEpsg, 28992);
    EXPECT_EQ(a.Info.Date, "2024-04-12");
    ASSERT_TRUE(a.Info.GroundLevelM.has_value());
    EXPECT_EQ(*a.Info.GroundLevelM, -0.42);
    EXPECT_EQ(*b.Info.GroundLevelM, -0.38);
    EXPECT_EQ(a.Channels.AreaRatio, std::optional<Single>(0.8F));
    EXPECT_EQ(
        Readings(a),
        (std::vector<Reading>{
            {0.4F, 0.95F, 0.018F}, {0.8F, 0.62F, 0.020F}, {1.2F, 0.41F, 0.017F}, {1.599F, 3.80F, 0.032F}}));
    EXPECT_EQ(b.Depth.size(), 3U);
    EXPECT_EQ(a.Channels.U2, (ChannelValues{0.004F, 0.031F, 0.055F, 0.021F}));
    // The penetration length stays behind the corrected depth the document gives.
    EXPECT_EQ(a.Channels.CorrectedDepth.back(), std::optional<Single>(1.599F));
}

TEST(BroXml, RefusesDamagedDocumentsNamingWhereAndRecognisesOnlyTheRegistersXml)
{
    const formats::BroXmlReader bro;
    const std::string open =
        "<?xml version=\"1.0\"?>\n<dispatchDataResponse "
        "xmlns=\"http://www.broservices.nl/xsd/publicrest/cpt/1.1\" "
        "xmlns:swe=\"http://www.opengis.net/swe/2.0\">\n<dispatchDocument><CPT_O><broId>X1</broId>\n"
        "<conePenetrationTest><cptResult>\n";
    const std::string close =
        "</cptResult></conePenetrationTest></CPT_O></dispatchDocument></dispatchDataResponse>\n";
    const std::string row = "1.0,1.0,-999999,2.0,-999999,-999999,-999999,-999999,-999999,-999999,-999999,"
                            "-999999,-999999,-999999,-999999,-999999,-999999,-999999,0.02,-999999,-999999,"
                            "-999999,-999999,-999999,-999999";
    const ReadOutcome good = bro.ReadText(open + "<swe:values>" + row + ";</swe:values>\n" + close, "g.xml");
    ASSERT_TRUE(good.Ok()) << good.Error;
    EXPECT_EQ(Readings(good.Soundings.at(0)), (std::vector<Reading>{{1.0F, 2.0F, 0.02F}}));
    EXPECT_TRUE(good.Soundings[0].Channels.U2.empty()); // a column void throughout is no channel

    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"truncated", open + "<swe:values>" + row, {"t.xml, line ", "not well-formed XML"}},
        {"short record",
         open + "<swe:values>1.0,1.0,2.0;</swe:values>\n" + close,
         {"t.xml, line 5", "X1 holds 3 values where the values block has 25 columns"}},
        {"no values", open + close, {"t.xml, line 3", "X1 has no values block"}},
        {"text in a cell",
         open + "<swe:values>" + "abc" + row.substr(3) + ";</swe:values>\n" + close,
         {"value 'abc' in column 1"}},
        {"no CPT document",
         "<?xml version=\"1.0\"?><x xmlns=\"http://www.broservices.nl/xsd/bhrgt/1.0\"/>",
         {"t.xml: this XML file holds no BRO CPT document"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(bro.ReadText(c.text, "t.xml"), c.parts);
    }

    EXPECT_TRUE(bro.Recognises(open));
    EXPECT_FALSE(bro.Recognises("<?xml version=\"1.0\"?>\n<readings><r d=\"1\"/></readings>"));
    EXPECT_FALSE(bro.Recognises("#GEFID= 1, 1, 0\n"));
    ASSERT_NE(FindReader("bro"), nullptr);
    EXPECT_EQ(FindReader("bro")->Name(), "BRO-XML");
}
