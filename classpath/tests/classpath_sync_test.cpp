// The class path's sync with a long Implements list (every class imported in a session is listed): the
// implemented classes kept are exactly the listed ones, in either spelling, and the list is read once per
// sync (fuzzing the whole compile found a session in which each sync compared every class with every
// element, and the builds slowed down without end).
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "classfile/class.h"
#include "classfile/registry.h"
#include "classpath/classpathhandler.h"

using namespace zantro;

TEST(ClassPathSync, keepsExactlyTheListedClassesOfALongImplementsList) {
    constexpr int kClasses = 40000;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<?xml version=\"1.0\"?><Project><Param Name=\"(Name)\" Value=\"P\"/></Project>"));
    zClassPathHandler handler;
    handler.setBuiltInPaths("", "");
    handler.loadClassPathByXML(&doc);
    pugi::xml_node project = doc.document_element();
    for (int i = 0; i < kClasses; ++i) {
        if (i % 3 == 2) continue;  // not listed
        std::string name = (i % 3 == 0 ? "/p/C" : "p/C") + std::to_string(i);
        project.append_child("Implements").append_attribute("Name").set_value(name.c_str());
    }
    jClassRegistry registry;
    NamedList<jClass> classes;
    NamedList<jClass> simple;
    for (int i = 0; i < kClasses; ++i) {
        jClassPtr cls = jClass::createNewJClass(true);
        cls->setName("p/C" + std::to_string(i));
        classes.add(cls->CPName(), cls);
        simple.add(cls->CPNameSimple(), cls);
    }
    registry.setImplementedClasses(std::move(classes), std::move(simple));
    handler.syncClassPath(registry);
    const NamedList<jClass>& kept = registry.getImplementedClasses();
    EXPECT_EQ(kept.size(), size_t(kClasses - kClasses / 3));
    EXPECT_NE(kept.byName("p/C0"), nullptr);
    EXPECT_NE(kept.byName("p/C1"), nullptr);
    EXPECT_EQ(kept.byName("p/C2"), nullptr);
}
