/*
 * Two scripts, kept as text, meet in one window property, verbaroInputLink. The first listens in
 * the capture phase for trusted input: a mouse press or Enter empties the property in the frames
 * it can reach, then writes the link's address, or an empty string, in its own frame. Enter
 * accepts the focused link only if userFocus holds that element, which a press sets, or a focusin
 * while Tab's flag is up. Opacities multiply across ancestors and frames: 0.5 inside 0.5 gives
 * 0.25, below MIN_ALPHA, so that link is not counted. The second script collects the address and
 * empties the property again.
 */
#include "platform/widgets/user_input_script.h"

namespace platform {

// A link counts only where the user can see it: at a press, the element hit must be shown
// (not hidden by its own or an ancestor's opacity, visibility, clipping, filters or masks, nor
// a few pixels small, nor in a frame the script cannot judge) and the link must paint something
// at the very point (a glyph of its text, a picture or a control, a background); at Enter, the
// focused link must be one the user moved the focus to, shown, and on top somewhere it paints.
// The page's scripts share the document, not this world: every function of the engine used here
// is taken from this world's own prototypes when the page is created (a page's element named
// like a document function cannot stand in for it).
const char kUserInputLinkScript[] = R"(
(function () {
  'use strict';
  var MIN_SIZE = 5;     // CSS pixels, each way
  var MIN_ALPHA = 0.3;  // opacities down the ancestors, times the colour's alpha
  var apply = Reflect.apply;
  function getter(proto, name) {
    var found = null;
    for (var p = proto; p && !found; p = Object.getPrototypeOf(p))
      found = Object.getOwnPropertyDescriptor(p, name);
    var get = found.get;
    return function (object) { return apply(get, object, []); };
  }
  function method(proto, name) {
    var f = proto[name];
    return function (object, args) { return apply(f, object, args || []); };
  }
  var parentElementOf = getter(Node.prototype, 'parentElement');
  var ownerDocumentOf = getter(Node.prototype, 'ownerDocument');
  var nodeTypeOf = getter(Node.prototype, 'nodeType');
  var rootOf = method(Node.prototype, 'getRootNode');
  var contains = method(Node.prototype, 'contains');
  var hostOf = getter(ShadowRoot.prototype, 'host');
  var viewOf = getter(Document.prototype, 'defaultView');
  var activeElementOf = getter(Document.prototype, 'activeElement');
  var elementAt = method(Document.prototype, 'elementFromPoint');
  var caretAt = method(Document.prototype, 'caretRangeFromPoint');
  var newRange = method(Document.prototype, 'createRange');
  var closest = method(Element.prototype, 'closest');
  var boxOf = method(Element.prototype, 'getBoundingClientRect');
  var rectsOf = method(Element.prototype, 'getClientRects');
  var localNameOf = getter(Element.prototype, 'localName');
  var clientLeftOf = getter(Element.prototype, 'clientLeft');
  var clientTopOf = getter(Element.prototype, 'clientTop');
  var hrefOf = getter(HTMLAnchorElement.prototype, 'href');
  var setStart = method(Range.prototype, 'setStart');
  var setEnd = method(Range.prototype, 'setEnd');
  var rangeBoxOf = method(Range.prototype, 'getBoundingClientRect');
  var startOf = getter(Range.prototype, 'startContainer');
  var offsetOf = getter(Range.prototype, 'startOffset');
  var dataOf = getter(CharacterData.prototype, 'data');
  var composedPath = method(Event.prototype, 'composedPath');
  var exec = method(RegExp.prototype, 'exec');
  var PAINTED = {img: 1, svg: 1, canvas: 1, video: 1, input: 1, button: 1, select: 1, textarea: 1,
                 object: 1, embed: 1};

  function viewOfNode(node) { return viewOf(ownerDocumentOf(node)); }
  function parentOf(element) {
    var parent = parentElementOf(element);
    if (parent) return parent;
    try { return hostOf(rootOf(element)); } catch (e) { return null; }  // not in a shadow tree
  }
  function alphaOf(colour) {
    var m = exec(/^rgba\(.*,\s*([0-9.e-]+)\)$/, [colour]);
    return m ? parseFloat(m[1]) : colour === 'transparent' ? 0 : 1;
  }
  function hides(s) {
    return s.display === 'none' || s.contentVisibility === 'hidden' || s.filter !== 'none' ||
        s.clipPath !== 'none' || (s.webkitMaskImage || 'none') !== 'none' ||
        (s.webkitMaskBoxImageSource || 'none') !== 'none' || s.mixBlendMode !== 'normal' ||
        s.backfaceVisibility === 'hidden' ||
        ((s.position === 'absolute' || s.position === 'fixed') && s.clip !== 'auto');
  }
  function cut(box, l, t, r, b) {
    box.l = Math.max(box.l, l); box.t = Math.max(box.t, t);
    box.r = Math.min(box.r, r); box.b = Math.min(box.b, b);
  }
  function big(box) { return box.r - box.l >= MIN_SIZE && box.b - box.t >= MIN_SIZE; }

  // The element as its own frame shows it: the part of its box left by the clipping ancestors
  // and the frame's viewport, and how opaque it is; null when hidden.
  function shownInFrame(element) {
    var view = viewOfNode(element);
    var s = view.getComputedStyle(element);
    if (s.visibility !== 'visible') return null;
    var r = boxOf(element);
    var box = {l: r.left, t: r.top, r: r.right, b: r.bottom, alpha: 1};
    for (var e = element; e; e = parentOf(e)) {
      if (e !== element) s = view.getComputedStyle(e);
      if (hides(s)) return null;
      box.alpha *= parseFloat(s.opacity);
      var name = localNameOf(e);
      if (e !== element && name !== 'body' && name !== 'html' &&
          (s.overflowX !== 'visible' || s.overflowY !== 'visible')) {
        var c = boxOf(e);
        cut(box, c.left, c.top, c.right, c.bottom);
      }
    }
    cut(box, 0, 0, view.innerWidth, view.innerHeight);
    return big(box) && box.alpha >= MIN_ALPHA ? box : null;
  }
  // The same, through every frame up to the page: null when hidden there, or in a frame whose
  // parent cannot be judged from here (another origin). The box stays in its own frame's terms.
  function shown(element) {
    var own = shownInFrame(element);
    if (!own) return null;
    var view = viewOfNode(element), box = {l: own.l, t: own.t, r: own.r, b: own.b}, alpha = own.alpha;
    while (view !== view.top) {
      var frame = null;
      try { frame = view.frameElement; } catch (e) { frame = null; }
      if (!frame) return null;
      var outer = shownInFrame(frame);
      if (!outer) return null;
      var fr = boxOf(frame), dx = fr.left + clientLeftOf(frame), dy = fr.top + clientTopOf(frame);
      box = {l: box.l + dx, t: box.t + dy, r: box.r + dx, b: box.b + dy};
      cut(box, outer.l, outer.t, outer.r, outer.b);
      alpha *= outer.alpha;
      if (!big(box) || alpha < MIN_ALPHA) return null;
      view = viewOfNode(frame);
    }
    return {l: own.l, t: own.t, r: own.r, b: own.b, alpha: alpha};
  }
  // Whether the link paints something at this point of its frame, hit on `target` (the link or
  // an element inside it) shown at this opacity.
  function paintsAt(target, link, x, y, alpha) {
    var view = viewOfNode(target);
    for (var e = target; e; e = parentOf(e)) {
      var s = view.getComputedStyle(e);
      if (PAINTED[localNameOf(e)] === 1) return true;
      if (s.backgroundImage !== 'none' || alphaOf(s.backgroundColor) * alpha >= MIN_ALPHA) return true;
      if (e === link) break;
    }
    var document = ownerDocumentOf(target);
    var caret = caretAt(document, [x, y]);
    var node = caret ? startOf(caret) : null;
    if (!node || nodeTypeOf(node) !== 3 || !contains(link, [node])) return false;
    if (alphaOf(view.getComputedStyle(parentElementOf(node)).webkitTextFillColor) * alpha < MIN_ALPHA)
      return false;
    var text = dataOf(node), at = offsetOf(caret);
    for (var i = Math.max(0, at - 1); i <= at && i < text.length; i++) {
      if (!exec(/\S/, [text.charAt(i)])) continue;
      var glyph = newRange(document);
      setStart(glyph, [node, i]);
      setEnd(glyph, [node, i + 1]);
      var g = rangeBoxOf(glyph);
      if (x >= g.left && x <= g.right && y >= g.top && y <= g.bottom && g.height >= MIN_SIZE) return true;
    }
    return false;
  }
  function linkOf(element) {
    var link = null;
    try { link = closest(element, ['a[href]']); } catch (e) { link = null; }
    return link instanceof HTMLAnchorElement ? link : null;
  }
  // The link the user saw at a press, hit at the event's point.
  function pressedLink(event) {
    var path = composedPath(event);
    var target = path.length ? path[0] : null;
    if (!(target instanceof Element)) return null;
    var link = linkOf(target), seen = link && shown(target);
    return seen && paintsAt(target, link, event.clientX, event.clientY, seen.alpha) ? link : null;
  }
  // The focused link, when the user moved the focus to it and it is seen: shown, and on top
  // somewhere it paints.
  var userFocus = null;
  function focusedLink() {
    var focused = activeElementOf(document);
    var link = focused && focused === userFocus ? linkOf(focused) : null;
    if (!link || !shown(link)) return null;
    var rects = rectsOf(link);
    for (var i = 0; i < rects.length && i < 20; i++) {
      var r = rects[i], y = (r.top + r.bottom) / 2;
      for (var k = 1; k < 8; k++) {
        var x = r.left + r.width * k / 8, hit = elementAt(document, [x, y]);
        var seen = hit && contains(link, [hit]) && shown(hit);
        if (seen && paintsAt(hit, link, x, y, seen.alpha)) return link;
      }
    }
    return null;
  }
  // Every frame of the page this world can reach from here.
  function eachFrame(view, act) {
    try { act(view); } catch (e) {}
    var count = 0;
    try { count = view.length; } catch (e) { count = 0; }
    for (var i = 0; i < count; i++) {
      try { eachFrame(view[i], act); } catch (e) {}
    }
  }
  function note(link) {
    eachFrame(window.top, function (view) { view.verbaroInputLink = ''; });
    window.verbaroInputLink = link ? hrefOf(link) : '';
  }

  window.addEventListener('pointerdown', function (e) {
    if (!e.isTrusted || e.pointerType !== 'mouse' || (e.button !== 0 && e.button !== 1)) return;
    var link = pressedLink(e);
    userFocus = link;  // a press on a link focuses it
    note(link);
  }, true);
  // The focus that Tab moves, in whichever frame it lands, as the engine moves it before any
  // timer of the page runs.
  window.verbaroTabbing = false;
  function tabbing(on) { eachFrame(window.top, function (view) { view.verbaroTabbing = on; }); }
  window.addEventListener('keydown', function (e) {
    if (!e.isTrusted) return;
    if (e.key === 'Tab') {
      tabbing(true);
      setTimeout(function () { tabbing(false); }, 0);
    } else if (e.key === 'Enter' && !e.repeat) {
      note(focusedLink());
    }
  }, true);
  window.addEventListener('focusin', function (e) {
    if (window.verbaroTabbing === true) userFocus = composedPath(e)[0] || null;
  }, true);
})();
)";

// The value of the whole expression is the address, so the text must stay a single call that
// returns a string. The walk takes a frame before its children and keeps the first address found,
// but goes on to the end, since an address left in a later frame would be returned by the next run
// as if it were new. With '' in the main frame and an address in its second child, this run
// returns that address and a run straight after returns ''. Each access has its own try: a frame
// of another origin throws on the property, yet its length can be read and its children visited.
const char kTakeUserInputLinkScript[] = R"(
(function () {
  var found = '';
  (function visit(view) {
    try {
      var link = view.verbaroInputLink;
      if (link && !found) found = String(link);
      view.verbaroInputLink = '';
    } catch (e) {}
    var count = 0;
    try { count = view.length; } catch (e) { count = 0; }
    for (var i = 0; i < count; i++) {
      try { visit(view[i]); } catch (e) {}
    }
  })(window);
  return found;
})()
)";

}  // namespace platform
