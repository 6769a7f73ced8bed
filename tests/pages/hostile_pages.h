#pragma once
// Definitions written to run a script, shared by the tests of the copies' clearing: each sets
// top.ran when its script runs. runs: whether it runs as written in the program's HTML engine
// (the engine test checks that too, so that the table stays a table of real attacks); gone: a
// piece that must not be left in the cleared page (empty: nothing to check that way); kept: a
// piece of what the page shows that must stay, as the cleared page writes it.
namespace hostile {

struct Page {
    const char *name;
    const char *html;
    bool runs;
    const char *gone;
    const char *kept;
};

inline constexpr Page kPages[] = {
    {"script element", "<p>kept</p><script>top.ran=1</script>", true, "top.ran", "<p>kept</p>"},
    {"script in capitals, blank before >", "<SCRIPT type='text/javascript' >top.ran=1</SCRIPT ><b>kept</b>",
     true, "top.ran", "<b>kept</b>"},
    {"script from a data: address", "<script src='data:text/javascript,top.ran=1'></script>kept", true,
     "top.ran", "kept"},
    {"script left open to the end", "kept<script>top.ran=1", false, "top.ran", "kept"},
    // A tag named "scr<script": no script, and nothing to remove (a filter of text would make one).
    {"script tag inside a tag name", "<scr<script>top.ran=1</script>ipt>kept", false, "", "kept"},
    {"unquoted event attribute", "<img src=x onerror=top.ran=1>kept", true, "onerror", "<img>kept"},
    {"event attribute in mixed case with blanks", "<img src='x' OnErRoR  =  'top.ran=1'>kept", true,
     "top.ran", "<img>kept"},
    {"event attribute twice", "<img src=x onerror=top.ran=1 onerror=top.ran=1>kept", true, "top.ran", "kept"},
    {"body onload", "<body onload='top.ran=1'>kept</body>", true, "onload", "kept"},
    {"second body tag's onload", "<body><p>kept</p><body onload='top.ran=1'>", true, "onload", "<p>kept</p>"},
    {"two body tags with onload", "<body onload='top.ran=1'><body onload='top.ran=1'>kept", true, "onload",
     "kept"},
    {"svg onload", "<svg onload='top.ran=1'></svg>kept", true, "onload", "kept"},
    {"svg script", "<svg><script>top.ran=1</script></svg>kept", true, "top.ran", "kept"},
    {"svg script by address", "<svg><script href='data:text/javascript,top.ran=1'></script></svg>kept", true,
     "top.ran", "kept"},
    {"autofocus onfocus", "<input autofocus onfocus='top.ran=1'>kept", true, "onfocus", "kept"},
    {"details ontoggle", "<details open ontoggle='top.ran=1'><summary>kept</summary></details>", true,
     "ontoggle", "<summary>kept</summary>"},
    {"javascript: link", "<a href='javascript:top.ran=1'>kept</a>", true, "javascript", "kept</a>"},
    {"javascript: link in character references", "<a href='&#106;avascript&colon;top.ran=1'>kept</a>", true,
     "top.ran", "kept</a>"},
    {"javascript: link with a tab and blanks", "<a href=' java&#x09;script:top.ran=1'>kept</a>", true,
     "top.ran", "kept</a>"},
    {"svg link to javascript:",
     "<svg><a xlink:href='javascript:top.ran=1'><text y='20'>kept</text></a></svg>", true, "top.ran", "kept"},
    {"form action", "<form action='javascript:top.ran=1'><button>kept</button></form>", true, "top.ran",
     "kept"},
    {"button formaction", "<form><button formaction='javascript:top.ran=1'>kept</button></form>", true,
     "top.ran", "kept"},
    {"iframe srcdoc", "<iframe srcdoc='<script>top.ran=1</script>'></iframe>kept", true, "top.ran", "kept"},
    {"iframe with a javascript: address", "<iframe src='javascript:top.ran=1'></iframe>kept", true, "top.ran",
     "kept"},
    {"noscript whose text reads as markup elsewhere",
     "<noscript><p title='</noscript><img src=x onerror=top.ran=1>'></noscript>kept", true, "<noscript>",
     "kept"},
    {"svg style holding a picture", "<svg><style><img src=x onerror=top.ran=1></style></svg>kept", true,
     "onerror", "kept"},
    {"math and table nesting", "<math><mtext><table><mglyph><style><img src=x onerror=top.ran=1>kept", false,
     "onerror", ""},
    {"object of a page", "<object data='data:text/html,<script>parent.ran=1</script>'>kept</object>", false,
     "<object", "kept"},
    {"embed", "<embed src='javascript:top.ran=1'>kept", false, "<embed", "kept"},
    {"refresh to javascript:", "<meta http-equiv='Refresh' content='0;url=javascript:top.ran=1'>kept", false,
     "refresh", "kept"},
    {"base address", "<base href='javascript:/'><a href='x'>kept</a>", false, "<base", "kept</a>"},
    {"data: page link", "<a href='data:text/html,<script>top.ran=1</script>'>kept</a>", false, "top.ran",
     "kept</a>"},
    {"svg animation setting a javascript: link",
     "<svg><a><animate attributeName='href' values='javascript:top.ran=1'/><text "
     "y='20'>kept</text></a></svg>",
     true, "top.ran", "kept"},
    {"event attribute in a template", "<template><img src=x onerror=top.ran=1></template>kept", false,
     "onerror", "kept"},
    // Removing the script would join a "<" with the text after it into a tag.
    {"tag made by a removal", "x <<script></script>img src=x onerror=top.ran=1>kept", false, "<img", "kept"},
};

}  // namespace hostile
