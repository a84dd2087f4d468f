/*
 * Drives the project model through whole round trips of files: it writes or saves a project in the
 * temporary folder, loads or saves it again, and checks what reached the disk. Saved XML is
 * queried with XPath, while raw bytes are compared where parsing would hide a difference. Paths
 * for the save dialog are set in window.savePath before the save that asks for them. Build mode in
 * the session decides whether a problem is put to a person or becomes a log line or a load error.
 * The tests cover saving, loading, resources, refused names, and opening and closing.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include "project/safe_names.h"
#include "project_test_support.h"

namespace zantro::testing {
namespace {

// The console template's source exactly as it must appear in the saved module, with its leading
// blank line and CRLF line ends.
constexpr const char* kConsoleText =
    "\r\nPublic Sub main(ByJava args() as String)\r\n   Dim myArgs() As String\r\n   myArgs = args\r\n"
    "   ' [Your Source]\r\n\r\nEnd Sub\r\n";

// Both arguments go in unescaped, so the text must not contain the CDATA end mark, nor the name a
// double quote, an ampersand or a less-than sign.
std::string sourceFileXml(const std::string& name, const std::string& text) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" + text +
         "]]></Source><Param Name=\"(Name)\" Value=\"" + name +
         "\"/><Param Name=\"(Type)\" Value=\"Module\"/></SourceFile>";
}

// The dialog answers Hello without an extension and the project lands in Hello.zan, so the save
// adds the extension itself. The module is written beside it under its own name.
TEST_F(ProjectTest, consoleTemplateSavesTwentyPropertiesAndOneCdataSource) {
  jProject* project = savedConsoleProject(dir + "Hello");
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(window.saveDialogs, 1);

  std::string zan = dir + "Hello.zan";
  EXPECT_EQ(xpath(zan, "count(/Project/Param)"), "20");
  EXPECT_EQ(xpath(zan, "string(/Project/Param[@Name='JRE (minimum)']/@Value)"), "1.4");
  EXPECT_EQ(xpath(zan, "string(/Project/Param[1]/@Name)"), "(Name)");
  EXPECT_EQ(xpath(zan, "string(/Project/Param[20]/@Name)"), "Debug Port");
  EXPECT_EQ(xpath(zan, "string(/Project/File/@Name)"), "Module1.jsrc");
  EXPECT_EQ(xpath(zan, "count(/Project/File)"), "1");

  std::string jsrc = dir + "Module1.jsrc";
  // node() counts text as well as elements, so 1 also rules out white space between the Source
  // tags and the CDATA section.
  EXPECT_EQ(xpath(jsrc, "count(/SourceFile/Source/node())"), "1");
  // An XML parser turns CRLF into LF and drops the CDATA marks, so only the raw bytes can show
  // that both were written.
  std::string bytes = readFile(jsrc);
  EXPECT_NE(bytes.find(std::string("<Source><![CDATA[") + kConsoleText + "]]></Source>"), std::string::npos);
  EXPECT_EQ(xpath(jsrc, "string(/SourceFile/Param[@Name='(Type)']/@Value)"), "Module");
}

TEST_F(ProjectTest, unknownElementsAndAttributesSurviveOpenAndSave) {
  writeFile(dir + "Module1.jsrc", sourceFileXml("Module1", "x"));
  // Each thing the model has no use for sits in a different place: an attribute on the root, on a
  // Param and on a File, a comment, a nested element and an empty one at the end.
  writeFile(dir + "p.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Extra=\"keep\">"
            "<Param Name=\"(Name)\" Value=\"P\" Color=\"blue\"/><!-- note -->"
            "<Future Level=\"2\"><Inner>text</Inner><Blank>  </Blank></Future>"
            "<File Name=\"Module1.jsrc\" Hidden=\"1\"/><Tail/></Project>");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p.zan"));
  // An edit: a project file with nothing edited is not written at all.
  project->getProperties().setValue("Author", "Someone");
  ASSERT_TRUE(project->saveProject(false));
  std::string zan = dir + "p.zan";
  EXPECT_EQ(xpath(zan, "string(/Project/@Extra)"), "keep");
  EXPECT_EQ(xpath(zan, "string(/Project/Param[1]/@Color)"), "blue");
  EXPECT_EQ(xpath(zan, "name(/Project/*[2])"), "Future");
  EXPECT_EQ(xpath(zan, "string(/Project/Future/@Level)"), "2");
  EXPECT_EQ(xpath(zan, "string(/Project/Future/Inner)"), "text");
  // The two blanks are the element's whole content. A parser that drops text made only of white
  // space would give 0 here.
  EXPECT_EQ(xpath(zan, "string-length(/Project/Future/Blank)"), "2");
  EXPECT_EQ(xpath(zan, "name(/Project/*[3])"), "File");
  EXPECT_EQ(xpath(zan, "string(/Project/File/@Hidden)"), "1");
  EXPECT_EQ(xpath(zan, "name(/Project/*[4])"), "Tail");
  EXPECT_EQ(xpath(zan, "string(/Project/comment())"), " note ");
  // The file held one Param and the save brings the count to 20. As Future, File and Tail are
  // still the second to fourth elements, the 19 added ones come after Tail and do not push the old
  // content apart.
  EXPECT_EQ(xpath(zan, "count(/Project/Param)"), "20");
}

TEST_F(ProjectTest, missingSourceInBuildModeBecomesALogLineAndTheRestLoads) {
  // In build mode nobody can be asked whether to go on, so the missing Gone.jsrc must neither stop
  // the load nor raise the question.
  session().bBuildMode = true;
  writeFile(dir + "Module1.jsrc", sourceFileXml("Module1", "a"));
  writeFile(dir + "p.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><File Name=\"Gone.jsrc\"/>"
            "<File Name=\"Module1.jsrc\"/></Project>");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p.zan"));
  EXPECT_EQ(project->getSourceFileCount(), 1);
  EXPECT_NE(project->getSourceFile("Module1"), nullptr);
  std::string log = readFile(dir + "log/build.log");
  std::size_t at = log.find("FILE_NOT_FOUND");
  // Stops the test here when the text is absent, because substr with npos as its start would
  // throw.
  ASSERT_NE(at, std::string::npos) << log;
  std::size_t lineEnd = log.find("\r\n", at);
  // Cutting out the one line proves that the file name stands in the same entry as FILE_NOT_FOUND
  // and not merely somewhere in the log.
  std::string line = log.substr(at, lineEnd - at);
  EXPECT_NE(line.find("Gone.jsrc"), std::string::npos);
  EXPECT_EQ(log.find("Continue?"), std::string::npos) << log;
}

TEST_F(ProjectTest, addingTheSameResourceTwiceCopiesItUnderFreeNamesAndKeys) {
  jProject* project = savedConsoleProject(dir + "p.zan");
  ASSERT_NE(project, nullptr);
  writeFile(dir + "outside/my-logo.PNG", "png bytes");

  jResource* first = project->addResourceFileByPath(dir + "outside/my-logo.PNG");
  // The key is made from the file name: my-logo.PNG loses its dash, gains a capital and takes the
  // extension as a word, giving MylogoPng. The second copy is stored as my-logo1.png, hence
  // Mylogo1Png.
  EXPECT_EQ(project->addResourceFile(first), "MylogoPng");
  jResource* second = project->addResourceFileByPath(dir + "outside/my-logo.PNG");
  EXPECT_EQ(project->addResourceFile(second), "Mylogo1Png");

  EXPECT_EQ(readFile(dir + "Res/my-logo.png"), "png bytes");
  EXPECT_EQ(readFile(dir + "Res/my-logo1.png"), "png bytes");
  // The folder is Res on disk but res in the deploy path, so the two spellings are not
  // interchangeable where letter case counts.
  EXPECT_EQ(first->DeployPath(), "res/my-logo.png");
  EXPECT_EQ(second->Icon(), kResourceImageInFolder);
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_EQ(xpath(dir + "p.zan", "string(/Project/Resource[2]/@Name)"), "my-logo1.png");
  EXPECT_EQ(xpath(dir + "p.zan", "string(/Project/Resource[2]/@Key)"), "Mylogo1Png");
  // Adding copies the file and must not move it: the original stays with its owner, upper-case
  // extension included.
  EXPECT_TRUE(std::filesystem::exists(dir + "outside/my-logo.PNG"));
}

TEST_F(ProjectTest, theResFolderTestIgnoresLetterCaseAndTakesSubFolders) {
  jProject* project = savedConsoleProject(dir + "p.zan");
  ASSERT_NE(project, nullptr);
  // The paths are judged by where they lead, not by how they begin. Res/../f.png starts with the
  // folder's name but ends beside it, and Resources/g.png merely shares its first letters.
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
      {"Res/a.png", true},        {"RES/b.png", true},      {"res/sub/c.png", true},
      {"Res/deep/er/d.png", true}, {"other/e.png", false},  {"Res/../f.png", false},
      {"Resources/g.png", false}, {"Res/../../h.png", false},
  };
  for (const auto& c : cases) {
    // A file outside would be copied into the resource folder: those are left missing.
    if (c.inside) writeFile(dir + c.path, "x");
    // c is a reference into the array, so its address minus the start is the case's index. That
    // gives the keys K0 to K7, none of them used twice.
    jResource* resource = project->addResourceFileByPath(dir + c.path, "K" + std::to_string(&c - cases));
    ASSERT_NE(resource, nullptr) << c.path;
    EXPECT_EQ(resource->isInResourceFolder(), c.inside) << c.path;
    // The resource must keep the folder as it was spelled: on a case-sensitive file system
    // RES/b.png cannot be read through Res.
    if (c.inside) EXPECT_EQ(readFile(resource->FullPathName()), "x") << c.path;
  }
}

TEST_F(ProjectTest, resourceAddedBeforeTheFirstSaveLandsInResWithItsNewName) {
  jProject* project = getProject();
  project->createConsole();
  writeFile(dir + "outside/logo.png", "img");
  project->addResourceFile(project->addResourceFileByPath(dir + "outside/logo.png"));
  // The proj folder does not exist yet, so this first save has to create it along with the Res
  // folder inside it.
  window.savePath = dir + "proj/p.zan";
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_EQ(readFile(dir + "proj/Res/logo.png"), "img");
  EXPECT_EQ(xpath(dir + "proj/p.zan", "string(/Project/Resource/@Name)"), "logo.png");
}

// One element to place under Project, with the value of its Name attribute. The name is copied
// into the XML as it stands, so it may not hold characters that would need escaping.
struct CraftedCase {
  const char* element;
  const char* name;
};

// A Visual Basic 6 group file lists projects, each a program of its own. It was read as a project file
// ("line 4, column 1: No document element found"): it is refused as a group, naming the projects it
// lists so that one can be opened, in a build (the load's answer) and in the IDE (a message) alike.
TEST_F(ProjectTest, aVisualBasicGroupIsRefusedNamingTheProjectsItLists) {
  // Main is named twice, as the start-up project and as a listed one, yet the answer gives it once
  // and first. Paths count from the group's folder: ..\Tools\Tools.vbp in g becomes
  // Tools/Tools.vbp one level up. The quotes around Lib.vbp are dropped and backslashes become
  // slashes.
  writeFile(dir + "g/All.vbg", "VBGROUP 5.0\r\nStartupProject=Main\\Main.vbp\r\nProject=..\\Tools\\Tools.vbp\r\n"
                               "Project=\"Lib.vbp\"\r\nProject=Main\\Main.vbp\r\n");
  // The upper-case extension checks that a group is recognised in either case, and the missing
  // Project lines lead to the other ending of the message.
  writeFile(dir + "g/Lonely.VBG", "VBGROUP 5.0\r\n");
  const std::string words = "is a Visual Basic 6 project group, which cannot be opened as one project";
  for (bool buildMode : {true, false}) {
    session().bBuildMode = buildMode;
    // The log is removed for each round, so words left by one mode cannot be taken for the
    // other's. A log that was never written reads as an empty string.
    std::filesystem::remove(session().sBuildLogPath);
    jProject* project = getProject();
    EXPECT_FALSE(project->loadProjectBySource(dir + "g/All.vbg"));
    EXPECT_EQ(project->getSourceFileCount(), 0);
    const std::string why = project->lastLoadError();
    EXPECT_EQ(why, "'" + dir + "g/All.vbg' " + words + "; open one of the projects it lists: '" + dir +
                       "g/Main/Main.vbp', '" + dir + "Tools/Tools.vbp', '" + dir + "g/Lib.vbp'.");
    // The IDE shows it; a build leaves the saying to its caller, once.
    EXPECT_EQ(readFile(session().sBuildLogPath).find(words) != std::string::npos, !buildMode) << buildMode;
    EXPECT_FALSE(project->loadProjectBySource(dir + "g/Lonely.VBG"));
    EXPECT_NE(project->lastLoadError().find(words + "; it lists no project."), std::string::npos)
        << project->lastLoadError();
  }
}

class CraftedProjectTest : public ProjectTest, public ::testing::WithParamInterface<CraftedCase> {};

// The project lies two folders deep, in a/b, so that climbing names reach real files: from there
// ../../x is the file x at the top and ../x.jsrc is the one in a. A name that was followed would
// therefore find something to load or overwrite.
TEST_P(CraftedProjectTest, pathLikeNamesAreRefusedAndNothingOutsideIsTouched) {
  session().bBuildMode = true;
  std::string project = dir + "a/b/";
  writeFile(dir + "x", "keep me");
  writeFile(dir + "a/x.jsrc", sourceFileXml("x", "outside"));
  writeFile(project + "Res/ok.png", "ok");
  std::string element = GetParam().element;
  std::string attributes = "Name=\"" + std::string(GetParam().name) + "\"";
  if (element == "Resource") attributes += " Key=\"K\"";
  writeFile(project + "p.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><" + element + " " +
                                   attributes + "/></Project>");

  jProject* p = getProject();
  // One bad name refuses the whole project, and neither a source nor a resource of it may stay
  // behind in the model.
  EXPECT_FALSE(p->loadProjectBySource(project + "p.zan"));
  EXPECT_EQ(p->getSourceFileCount(), 0);
  EXPECT_TRUE(p->getResources().empty());
  // Without a person the reason is the load's answer; the build prints it (once).
  const std::string why = p->lastLoadError();
  EXPECT_NE(why.find(GetParam().name), std::string::npos) << why;
  EXPECT_NE(why.find("The project was not opened."), std::string::npos) << why;

  // The same escape tried through the calls rather than the file: Res/../../../x climbs from Res
  // to a/b, to a and to the top, where x lies. Removing the resource must not delete that file,
  // and adding it must not leave a copy in Res.
  p->removeResourceFile(p->addResourceFileByPath(project + "Res/../../../x", "K"));
  EXPECT_EQ(readFile(dir + "x"), "keep me");
  EXPECT_EQ(readFile(dir + "a/x.jsrc"), sourceFileXml("x", "outside"));
  EXPECT_FALSE(std::filesystem::exists(project + "Res/x"));
}

// The names climb with slashes or backslashes, or start at the root, with and without the source
// extension. The last one, 1bad.jsrc, holds no path at all and is refused as well.
INSTANTIATE_TEST_SUITE_P(Names, CraftedProjectTest,
                         ::testing::Values(CraftedCase{"Resource", "../../x"}, CraftedCase{"File", "../x"},
                                           CraftedCase{"File", "../x.jsrc"}, CraftedCase{"File", "/tmp/x.jsrc"},
                                           CraftedCase{"Resource", "/tmp/x"},
                                           CraftedCase{"Resource", "..\\..\\x"},
                                           CraftedCase{"File", "1bad.jsrc"}),
                         [](const ::testing::TestParamInfo<CraftedCase>& info) {
                           // Google Test accepts only letters, digits and underscores in these
                           // names, so the crafted path cannot be used. Element and index give
                           // unique ones such as Resource0 and File1.
                           return std::string(info.param.element) + std::to_string(info.index);
                         });

TEST_F(ProjectTest, storedSourceNameWithAFolderLoadsFromTheProjectFolder) {
  writeFile(dir + "Module1.jsrc", sourceFileXml("Module1", "here"));
  // No src folder exists here. Unlike a climbing name, a plain folder in front is dropped, and
  // Module1.jsrc is found beside the project file.
  writeFile(dir + "p.zan", "<?xml version=\"1.0\"?><Project><File Name=\"src\\Module1.jsrc\"/></Project>");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p.zan"));
  ASSERT_EQ(project->getSourceFileCount(), 1);
  // getSourceFileIDX counts from 1, so this is the first and only source.
  EXPECT_EQ(project->getSourceFileIDX(1)->Source, "here");
}

TEST_F(ProjectTest, malformedProjectFileAnswersFalseAndLeavesAnEmptyProject) {
  // The File element is complete before the text breaks off, so a loader that acted on elements as
  // it met them would leave a source behind.
  writeFile(dir + "p.zan", "<Project><File Name=\"a.jsrc\">");
  jProject* project = getProject();
  EXPECT_FALSE(project->loadProjectBySource(dir + "p.zan"));
  EXPECT_EQ(project->getSourceFileCount(), 0);
}

TEST_F(ProjectTest, singleSourceFileProjectNeverOverwritesTheSourceFile) {
  std::string original = sourceFileXml("Module1", "text\r\n");
  writeFile(dir + "Module1.jsrc", original);
  jProject* project = getProject();
  // Opening a source file directly makes a project of that one file. No project file exists yet,
  // so a save must find another name than the path that was loaded.
  ASSERT_TRUE(project->loadProjectBySource(dir + "Module1.jsrc"));
  ASSERT_EQ(project->getSourceFileCount(), 1);

  // Interactive: the first save asks, offering the derived project name.
  EXPECT_FALSE(project->saveProject(false));
  // window.savePath is not set, so the dialog counts as cancelled and the save fails, but the name
  // it offered has been recorded.
  EXPECT_EQ(window.offeredName, dir + "Module1.zan");
  EXPECT_EQ(readFile(dir + "Module1.jsrc"), original);

  // Build mode cannot ask: the project file name is derived.
  session().bBuildMode = true;
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_EQ(readFile(dir + "Module1.jsrc"), original);
  EXPECT_EQ(xpath(dir + "Module1.zan", "string(/Project/File/@Name)"), "Module1.jsrc");
}

TEST_F(ProjectTest, savingIntoAnotherFolderTakesSourcesAndResourcesAlong) {
  jProject* project = savedConsoleProject(dir + "one/p.zan");
  ASSERT_NE(project, nullptr);
  writeFile(dir + "pic.gif", "gif");
  project->addResourceFile(project->addResourceFileByPath(dir + "pic.gif"));
  window.savePath = dir + "two/q.zan";
  // Passing true asks for a path although the project already has one. The module and the picture
  // must follow into the new folder, or q.zan would name files that are not there.
  ASSERT_TRUE(project->saveProject(true));
  EXPECT_TRUE(std::filesystem::exists(dir + "two/Module1.jsrc"));
  EXPECT_EQ(readFile(dir + "two/Res/pic.gif"), "gif");
  EXPECT_EQ(xpath(dir + "two/q.zan", "string(/Project/Resource/@Name)"), "pic.gif");
}

TEST_F(ProjectTest, saveLeavesNoTemporaryFilesBehind) {
  jProject* project = savedConsoleProject(dir + "p.zan");
  ASSERT_NE(project, nullptr);
  // Without a change the second save would have no module to write, and so no chance to leave a
  // temporary file.
  project->getSourceFileIDX(1)->setInternalChanged(true);
  ASSERT_TRUE(project->saveProject(false));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order. Sorted by bytes, the dot comes before M and M before
  // p, as in the expected list.
  std::sort(files.begin(), files.end());
  // Beside the files, only the marker that says the project is open here.
  EXPECT_EQ(files, (std::vector<std::string>{".p.zan.lock", "Module1.jsrc", "p.zan"})) << readFile(dir + "log/build.log");
}

TEST_F(ProjectTest, newProjectPropertiesHaveTheirDefaultsInOrder) {
  jProject* project = getProject();
  jPropHandler& props = project->getProperties();
  ASSERT_EQ(props.getCount(), 20);
  EXPECT_EQ(props.NameID(11), "Startup");
  EXPECT_EQ(props.Value("(Name)"), "Project");
  EXPECT_EQ(props.Value("Filetype"), "Exe");
  EXPECT_EQ(props.Value("Copyright").substr(0, 4), "(C) ");
  // The prefix takes 4 of the 8 characters. The remaining 4 are checked by number alone, not by
  // value.
  EXPECT_EQ(props.Value("Copyright").size(), 8u);
  EXPECT_TRUE(project->IsConsoleApp());
  // The new project counted as a console program a line earlier; with Startup in lower case it no
  // longer does, so the spelling matters.
  props.setValue("Startup", "console");
  EXPECT_FALSE(project->IsConsoleApp());
}

TEST_F(ProjectTest, projectFileWithoutStartupLeavesItEmpty) {
  writeFile(dir + "p.zan", "<?xml version=\"1.0\"?><Project><Param Name=\"Other\" Value=\"1\"/></Project>");
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p.zan"));
  // The defaults of a new project do not fill gaps in a loaded one: an absent Startup reads as
  // empty. The unknown Param does not become a property either.
  EXPECT_EQ(project->getProperties().Value("Startup"), "");
  EXPECT_FALSE(project->IsConsoleApp());
  EXPECT_FALSE(project->getProperties().isProperty("Other"));
}

TEST_F(ProjectTest, noProjectWithoutAJavaClassLibrary) {
  // SetUp gives every test a library path, so it is cleared here; TearDown restores the whole
  // session. Callers of getProject must therefore expect a null pointer.
  session().sRuntimeLibPath.clear();
  EXPECT_EQ(getProject(), nullptr);
  EXPECT_FALSE(isProjectLoaded());
}

TEST_F(ProjectTest, resourcesReachTheExecutionFolderWhenTheirContentChanges) {
  jProject* project = savedConsoleProject(dir + "p.zan");
  ASSERT_NE(project, nullptr);
  writeFile(dir + "a.txt", "one");
  project->addResourceFile(project->addResourceFileByPath(dir + "a.txt"));
  project->prepareCompileFolder();
  EXPECT_EQ(readFile(window.execPath + "res/a.txt"), "one");

  project->LastCompileTimeStamp = 1;
  // The new text has the old length and is given the old write time back, so neither size nor time
  // betrays the change. Only a comparison of the content can bring two into the execution folder.
  auto stamp = std::filesystem::last_write_time(dir + "Res/a.txt");
  writeFile(dir + "Res/a.txt", "two");  // same length
  std::filesystem::last_write_time(dir + "Res/a.txt", stamp);
  project->prepareCompileFolder();
  EXPECT_EQ(readFile(window.execPath + "res/a.txt"), "two");
}

TEST_F(ProjectTest, closingAChangedProjectInBuildModeDiscardsTheChanges) {
  session().bBuildMode = true;
  jProject* project = getProject();
  project->createConsole();
  // Creating the console template counts as a change by itself, so closing really has something to
  // discard.
  EXPECT_TRUE(project->isChanged());
  EXPECT_TRUE(closeProject());
  EXPECT_FALSE(isProjectLoaded());
  EXPECT_FALSE(std::filesystem::exists(dir + "Module1.jsrc"));
}

}  // namespace
}  // namespace zantro::testing

namespace zantro::testing {
namespace {

TEST_F(ProjectTest, openingAnotherProjectClosesTheCurrentOne) {
  getProject()->createConsole();
  // The name Module7 tells the opened project from the current one, whose template module is
  // Module1.
  writeFile(dir + "Module7.jsrc",
            "<SourceFile><Source><![CDATA[x]]></Source><Param Name=\"(Name)\" Value=\"Module7\"/></SourceFile>");
  writeFile(dir + "p.zan", "<?xml version=\"1.0\"?><Project><File Name=\"Module7.jsrc\"/></Project>");
  session().bBuildMode = true;  // the save question of the changed project answers OK: not saved
  ASSERT_TRUE(openProjectDialog(false, dir + "p.zan"));
  jProject* project = getProject();
  ASSERT_EQ(project->getSourceFileCount(), 1);
  EXPECT_EQ(project->getSourceFileIDX(1)->Name(), "Module7");
  EXPECT_FALSE(std::filesystem::exists(dir + "Module1.jsrc"));

  // The headless open dialog is always cancelled: the project stays open as it was.
  EXPECT_FALSE(openProjectDialog(true, ""));
  // This has to come first, because getProject creates a project when none is loaded and would
  // hide that the old one was closed.
  ASSERT_TRUE(isProjectLoaded());
  EXPECT_EQ(getProject()->getSourceFileIDX(1)->Name(), "Module7");
}

}  // namespace
}  // namespace zantro::testing
