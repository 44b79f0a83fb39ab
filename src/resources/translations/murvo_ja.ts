<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>フォーマルメール</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>ビジネスレター形式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>カジュアルチャット</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>くだけた口語調</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>箇条書きメモ</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>要点を箇条書きに</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI コーディングアシスタントへの指示</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>英語に翻訳</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然で流暢な英訳</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>ブランド / 製品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>顧客 / 取引先</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技術 / 専門</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>プロジェクト</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>録音中…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>入力中…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>処理中…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>エラー：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>サイレント入力</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>開く </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>終了 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ ショートカット一時無効：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>、対処する</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ ショートカット一時無効：「</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>」がセキュア入力を占有しています。終了してから再試行してください</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ ショートカット一時無効：バックグラウンドのアプリがセキュア入力を占有しています。ブラウザを終了してから再試行してください</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>マイク</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>録音に必要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>アクセシビリティ</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>ショートカットと文字入力に必要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>画面収録</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>画面コンテキストに必要</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>一部の権限が許可されていません</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>設定を開く</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>過去1年間で %1 文字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>使用なし</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>未ログイン</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>ログイン済み</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo ユーザー</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>ログイン状態を管理します</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 をダウンロード中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新しいバージョンをダウンロード中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 再起動して v%1 にアップデート</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 再起動してアップデートを完了</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>再起動中…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>アップデートを確認中…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>アップデートの準備ができました</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 の準備ができました。再起動するとアップデートが完了します。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>インストールが完了しませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>アップデートをダウンロード中</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>アップデートを準備中…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 をインストールする準備ができました。再起動すると完了します。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>最新バージョンです</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 は最新のバージョンです。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>アップデートを確認できません</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>アップデートを完了できません</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新しいバージョン v%1 の準備ができました</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新しいバージョンの準備ができました</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>ダウンロード後、コンピュータから離れている間に自動で再起動します</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>再起動するとアップデートが完了します（数秒で終わります）</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>新しいバージョンがあります</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>アップデートを準備中⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新しいバージョンの準備ができました。再起動するとアップデートが完了します</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>バージョン %1 はサポートが終了しました。Murvo Voice を引き続き使うには %2 にアップデートしてください。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>ユーザー</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>ログイン / 登録</translation>
    </message>
    <message>
        <source>測試快捷鍵・1／2</source>
        <translation>ホットキーのテスト・1／2</translation>
    </message>
    <message>
        <source>測試快捷鍵・2／2</source>
        <translation>ホットキーのテスト・2／2</translation>
    </message>
    <message>
        <source>先開啟
輔助使用。</source>
        <translation>まず
アクセシビリティをオン。</translation>
    </message>
    <message>
        <source>按一下 %1，
試試看。</source>
        <translation>%1 を押して、
試してみよう。</translation>
    </message>
    <message>
        <source>收到了，
可以開始用了。</source>
        <translation>届きました。
もう使えます。</translation>
    </message>
    <message>
        <source>按下你想用的
新快捷鍵。</source>
        <translation>使いたい新しい
ホットキーを押して。</translation>
    </message>
    <message>
        <source>Murvo Voice 需要這個權限，才能收到快捷鍵，並把文字貼到游標位置。</source>
        <translation>Murvo Voice がホットキーを受け取り、カーソル位置に文字を貼り付けるにはこの権限が必要です。</translation>
    </message>
    <message>
        <source>按下後，右邊會出現『聆聽中』，表示 Murvo Voice 收到了。</source>
        <translation>押すと右に「聞き取り中」が表示され、Murvo Voice が受け取ったことがわかります。</translation>
    </message>
    <message>
        <source>在任何 App 按一下 %1 開始說話，再按一下就出字。</source>
        <translation>どのアプリでも %1 を押して話し始め、もう一度押すと文字になります。</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20 或右邊 ⌘，或搭配 ⌘、⌥、⌃。</source>
        <translation>F1〜F20 か右 ⌘ を単独で、または ⌘・⌥・⌃ と組み合わせて。</translation>
    </message>
    <message>
        <source>可以單按 Fn 或 F1〜F20，或搭配 ⌘、⌥、⌃。</source>
        <translation>Fn か F1〜F20 を単独で、または ⌘・⌥・⌃ と組み合わせて。</translation>
    </message>
    <message>
        <source>重新開啟登入</source>
        <translation>サインインを開き直す</translation>
    </message>
    <message>
        <source>使用 Google 繼續</source>
        <translation>Google で続ける</translation>
    </message>
    <message>
        <source>請在瀏覽器完成登入，再回到這裡。</source>
        <translation>ブラウザでサインインを済ませてから、ここに戻ってください。</translation>
    </message>
    <message>
        <source>只用 Google 驗證身分，不會存取你的文件或郵件。</source>
        <translation>Google は本人確認だけに使い、書類やメールにはアクセスしません。</translation>
    </message>
    <message>
        <source>沒聽到聲音，請再試一次。</source>
        <translation>声が聞こえませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>錄音沒有完成，請再試一次。</source>
        <translation>録音が完了しませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>連線未完成，請再試一次。</source>
        <translation>接続できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>選擇工具</source>
        <translation>ツールを選ぶ</translation>
    </message>
    <message>
        <source>登入 Murvo</source>
        <translation>Murvo にサインイン</translation>
    </message>
    <message>
        <source>說出第一句</source>
        <translation>最初のひと言</translation>
    </message>
    <message>
        <source>更懂你的工作</source>
        <translation>あなたの仕事に合わせる</translation>
    </message>
    <message>
        <source>測試快捷鍵</source>
        <translation>ホットキーのテスト</translation>
    </message>
    <message>
        <source>開始體驗</source>
        <translation>はじめる</translation>
    </message>
    <message>
        <source>繼續</source>
        <translation>続ける</translation>
    </message>
    <message>
        <source>完成設定，啟用快捷鍵</source>
        <translation>設定を完了してホットキーを有効にする</translation>
    </message>
    <message>
        <source>字典</source>
        <translation>辞書</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>畫面輔助</source>
        <translation>画面アシスト</translation>
    </message>
    <message>
        <source>名稱寫對</source>
        <translation>名前を正しく</translation>
    </message>
    <message>
        <source>換輸出形式</source>
        <translation>出力を切り替え</translation>
    </message>
    <message>
        <source>參考螢幕</source>
        <translation>画面を参照</translation>
    </message>
    <message>
        <source>讓專有名詞寫對。</source>
        <translation>固有名詞を正しく。</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出。</source>
        <translation>同じひと言を、違う出力に。</translation>
    </message>
    <message>
        <source>看見你螢幕上的字再潤飾。</source>
        <translation>画面上の文字を見てから整えます。</translation>
    </message>
    <message>
        <source>常用的名稱加一次，之後每次都寫對。</source>
        <translation>よく使う名前を一度追加すれば、毎回正しく書けます。</translation>
    </message>
    <message>
        <source>原文、英文、條列，說完自動套用。</source>
        <translation>原文・英語・箇条書きを、話し終えたら自動で適用。</translation>
    </message>
    <message>
        <source>畫面上的名稱不必先加進字典也能寫對。需螢幕錄製權限。</source>
        <translation>画面上の名前は辞書に追加しなくても正しく書けます。画面収録の権限が必要です。</translation>
    </message>
    <message>
        <source>完成後，到側欄「字典」加入第一個詞。</source>
        <translation>完了後、サイドバーの「辞書」で最初の単語を追加しましょう。</translation>
    </message>
    <message>
        <source>完成後，到側欄「模式」設定你的輸出方式。</source>
        <translation>完了後、サイドバーの「モード」で出力方法を設定しましょう。</translation>
    </message>
    <message>
        <source>可在設定中隨時關閉。</source>
        <translation>設定でいつでもオフにできます。</translation>
    </message>
    <message>
        <source>這就是你的
第一段 prompt。</source>
        <translation>これがあなたの
最初のプロンプト。</translation>
    </message>
    <message>
        <source>有什麼想改的？
直接說。</source>
        <translation>直したいことは？
そのまま話して。</translation>
    </message>
    <message>
        <source>例如：幫我做一個作品集首頁，用 Next.js，風格簡潔一點。</source>
        <translation>例：Next.js でポートフォリオのトップページを作って。シンプルなスタイルで。</translation>
    </message>
    <message>
        <source>也可以按 %1。</source>
        <translation>%1 を押してもOK。</translation>
    </message>
    <message>
        <source>正在聽。說完按膠囊右側的勾勾。</source>
        <translation>聞き取り中。話し終えたらカプセル右のチェックを押して。</translation>
    </message>
    <message>
        <source>正在把你的話整理成文字。</source>
        <translation>話した内容を文章に整えています。</translation>
    </message>
    <message>
        <source>下一步，把這個用法帶進你慣用的 AI 工具。</source>
        <translation>次は、この使い方をいつもの AI ツールで。</translation>
    </message>
    <message>
        <source>已保留辨識文字，這次未完成整理。</source>
        <translation>認識した文字を残しました。今回は整えられませんでした。</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。請在系統設定中允許 Murvo Voice 使用麥克風。</source>
        <translation>録音にはマイクが必要です。システム設定で Murvo Voice にマイクの使用を許可してください。</translation>
    </message>
    <message>
        <source>開始錄音</source>
        <translation>録音を開始</translation>
    </message>
    <message>
        <source>結束錄音</source>
        <translation>録音を終了</translation>
    </message>
    <message>
        <source>整理中</source>
        <translation>整えています</translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation>もう一度</translation>
    </message>
    <message>
        <source>開啟系統設定</source>
        <translation>システム設定を開く</translation>
    </message>
    <message>
        <source>前往系統設定</source>
        <translation>システム設定へ</translation>
    </message>
    <message>
        <source>打開 Murvo Voice 的開關，回到這裡會自動進到下一步。</source>
        <translation>Murvo Voice のスイッチをオンにすると、ここに戻ったとき自動で次に進みます。</translation>
    </message>
    <message>
        <source>輔助使用已開啟</source>
        <translation>アクセシビリティはオン</translation>
    </message>
    <message>
        <source>快捷鍵正常</source>
        <translation>ホットキーは正常</translation>
    </message>
    <message>
        <source>等待按鍵⋯</source>
        <translation>キーを待っています⋯</translation>
    </message>
    <message>
        <source>按了 Fn 沒反應？</source>
        <translation>Fn を押しても反応しない？</translation>
    </message>
    <message>
        <source>有些外接鍵盤的 Fn 鍵不會傳給 Mac，換一個快捷鍵就能用。</source>
        <translation>一部の外付けキーボードは Fn を送りません。別のホットキーにすれば使えます。</translation>
    </message>
    <message>
        <source>換一個快捷鍵</source>
        <translation>別のホットキー</translation>
    </message>
    <message>
        <source>改用右邊 ⌘</source>
        <translation>右 ⌘ にする</translation>
    </message>
    <message>
        <source>按下快捷鍵</source>
        <translation>ホットキーを押す</translation>
    </message>
    <message>
        <source>點一下可更換。</source>
        <translation>クリックで変更。</translation>
    </message>
    <message>
        <source>按下快捷鍵，
說完就寫好。</source>
        <translation>ホットキーを押して、
話し終えたら書けている。</translation>
    </message>
    <message>
        <source>口語自動整理成通順文字，直接放進游標位置。</source>
        <translation>話し言葉を自然な文章に整え、カーソル位置にそのまま入れます。</translation>
    </message>
    <message>
        <source>使用其他帳號</source>
        <translation>別のアカウントを使う</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>跳過</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>讓 Murvo Voice，
更懂你的工作。</source>
        <translation>Murvo Voice を、
あなたの仕事に合わせて。</translation>
    </message>
    <message>
        <source>點一下，看見你的文字可以怎麼變。</source>
        <translation>クリックして、文章がどう変わるか見てみよう。</translation>
    </message>
    <message>
        <source>已啟用</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>設定畫面輔助</source>
        <translation>画面アシストを設定</translation>
    </message>
    <message>
        <source>說說你正在做的東西，或下一個想加的功能。</source>
        <translation>作っているものや、次に加えたい機能を話してみて。</translation>
    </message>
    <message>
        <source>我用其他工具</source>
        <translation>ほかのツールを使う</translation>
    </message>
    <message>
        <source>你的工具</source>
        <translation>あなたのツール</translation>
    </message>
    <message>
        <source>開始設定</source>
        <translation>セットアップ</translation>
    </message>
    <message>
        <source>你在哪裡，
把想法做出來？</source>
        <translation>どこで
アイデアを形にしますか？</translation>
    </message>
    <message>
        <source>選一個你常用的工具，我們一起走過第一次。</source>
        <translation>よく使うツールを選んで、最初の一回を一緒に進めましょう。</translation>
    </message>
    <message>
        <source>Murvo Voice 跟著你的游標，在不同 App 都能用。</source>
        <translation>Murvo Voice はカーソルについていき、どのアプリでも使えます。</translation>
    </message>
    <message>
        <source>用 %1 開始</source>
        <translation>%1 ではじめる</translation>
    </message>
</context>
</TS>
