#include <gtest/gtest.h>

#include "taskmanager/editor/EditorRules.h"
