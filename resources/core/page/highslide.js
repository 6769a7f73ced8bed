// Picture zoom of the definition pages: a picture link with onclick="return hs.expand(this)"
// shows the linked picture enlarged over the page; a click anywhere or the Esc key closes it.
// With hs.blockRightClick set, the context menu is refused on the pictures.
var hs = (function () {
    'use strict';
    var overlay = null;

    function close() {
        if (overlay && overlay.parentNode) overlay.parentNode.removeChild(overlay);
        overlay = null;
        document.removeEventListener('keydown', onKey, true);
    }

    function onKey(event) {
        if (event.key === 'Escape' || event.key === 'Esc') {
            event.preventDefault();
            event.stopPropagation();
            close();
        }
    }

    function expand(link) {
        var address = link && (link.href || link.getAttribute('href'));
        if (!address) return true;  // nothing to enlarge: the link does what links do
        close();
        overlay = document.createElement('div');
        overlay.className = 'highslide-overlay';
        overlay.setAttribute('role', 'dialog');
        var picture = document.createElement('img');
        picture.className = 'highslide-image';
        picture.src = address;
        var title = link.getAttribute('title');
        if (title) picture.alt = title;
        picture.addEventListener('contextmenu', function (event) {
            if (hs.blockRightClick) event.preventDefault();
        });
        overlay.appendChild(picture);
        overlay.addEventListener('click', close);
        document.body.appendChild(overlay);
        document.addEventListener('keydown', onKey, true);
        return false;  // the link itself is not followed
    }

    document.addEventListener('contextmenu', function (event) {
        if (hs.blockRightClick && event.target && event.target.tagName === 'IMG') event.preventDefault();
    });

    return {
        blockRightClick: false,
        expand: expand,
        close: close,
        isOpen: function () { return overlay !== null; }
    };
})();
